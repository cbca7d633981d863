# Message catalogs: the template of every translatable text of the sources (target
# "pot" writes po/dabrel.pot), one compiled catalog per po/<code>.po in
# <build>/res/<code>/Dabrel.mo beside the program, installed to
# share/dabrel/res/<code>/Dabrel.mo, and a test that fails when a catalog lacks a text.
find_program(XGETTEXT xgettext)
find_program(MSGFMT msgfmt)
find_program(MSGMERGE msgmerge)
find_program(MSGATTRIB msgattrib)
find_program(MSGEN msgen)

# Relative to the source folder, where every extraction runs: the template names
# src/... and not this checkout's place.
file(GLOB_RECURSE DABREL_I18N_SOURCES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
     ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
list(SORT DABREL_I18N_SOURCES)
# The one extraction call, shared by the target and the test.
set(DABREL_XGETTEXT_ARGS --language=C++ --from-code=UTF-8 --add-comments=TRANSLATORS
    -k_ -kwxTRANSLATE -kwxPLURAL:1,2 -kwxGETTEXT_IN_CONTEXT:1c,2 -kwxGetTranslation:1
    --package-name=Dabrel)

if(XGETTEXT)
  add_custom_target(pot
    COMMAND ${XGETTEXT} ${DABREL_XGETTEXT_ARGS} -o ${CMAKE_SOURCE_DIR}/po/dabrel.pot ${DABREL_I18N_SOURCES}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    COMMENT "Extracting messages into po/dabrel.pot")
endif()

if(NOT MSGFMT)
  message(WARNING "msgfmt not found: the program runs untranslated (scripts/setup.sh installs gettext)")
  return()
endif()

file(GLOB DABREL_PO_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
set(DABREL_MO_FILES)
foreach(po ${DABREL_PO_FILES})
  get_filename_component(code ${po} NAME_WE)
  set(mo ${CMAKE_BINARY_DIR}/res/${code}/Dabrel.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/res/${code}
    COMMAND ${MSGFMT} --check -o ${mo} ${po}
    DEPENDS ${po}
    COMMENT "Compiling the ${code} catalog")
  list(APPEND DABREL_MO_FILES ${mo})
  install(FILES ${mo} DESTINATION share/dabrel/res/${code})
endforeach()
# The sources and the extraction call, one per line, for the scripts below.
string(REPLACE ";" "\n" sources "${DABREL_I18N_SOURCES}")
string(REPLACE ";" "\n" xargs "${DABREL_XGETTEXT_ARGS}")
file(WRITE ${CMAKE_BINARY_DIR}/po-check/sources.txt "${sources}\n")
file(WRITE ${CMAKE_BINARY_DIR}/po-check/xgettext-args.txt "${xargs}\n")
if(XGETTEXT AND MSGEN)
  set(mo ${CMAKE_BINARY_DIR}/res/de/Dabrel.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -D XGETTEXT=${XGETTEXT} -D MSGEN=${MSGEN} -D MSGFMT=${MSGFMT}
            -D ARGS_FILE=${CMAKE_BINARY_DIR}/po-check/xgettext-args.txt
            -D SOURCES_FILE=${CMAKE_BINARY_DIR}/po-check/sources.txt
            -D OUT_DIR=${CMAKE_BINARY_DIR}/po-de -P ${CMAKE_SOURCE_DIR}/cmake/GermanCatalog.cmake
    DEPENDS ${DABREL_I18N_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/GermanCatalog.cmake
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    COMMENT "Making the German catalog")
  list(APPEND DABREL_MO_FILES ${mo})
  install(FILES ${mo} DESTINATION share/dabrel/res/de)
endif()
# Part of every build: the program and its tests find the catalogs in <build>/res.
add_custom_target(catalogs ALL DEPENDS ${DABREL_MO_FILES})
if(TARGET dabrel)
  add_dependencies(dabrel catalogs)
endif()

if(DABREL_TESTS AND XGETTEXT AND MSGMERGE AND MSGATTRIB)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_FOUND)
    add_test(NAME Catalogs.CompleteAndValid
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check-catalogs.py
              --xgettext ${XGETTEXT} --msgmerge ${MSGMERGE} --msgattrib ${MSGATTRIB} --msgfmt ${MSGFMT}
              --out ${CMAKE_BINARY_DIR}/po-check --source-dir ${CMAKE_SOURCE_DIR}
              ${DABREL_PO_FILES})
    set_tests_properties(Catalogs.CompleteAndValid PROPERTIES LABELS "core;i18n" TIMEOUT 120)
  endif()
endif()

# Tests of the real program look into its windows through a GTK module.
if(DABREL_TESTS)
  add_library(dabrel_uidump MODULE ${CMAKE_SOURCE_DIR}/tests/support/uidump/uidump.cpp)
  target_link_libraries(dabrel_uidump PRIVATE wxbase_dep)
  if(TARGET test_app_gui)
    add_dependencies(test_app_gui dabrel_uidump catalogs)
    target_compile_definitions(test_app_gui PRIVATE DABREL_UIDUMP_MODULE="$<TARGET_FILE:dabrel_uidump>")
  endif()
  # The default names of every language are cut from the real catalogs.
  if(TARGET test_data)
    add_dependencies(test_data catalogs)
  endif()
endif()
# The locale test of the automatic read-out starts the program's language the way
# the program does.
if(TARGET test_setup AND TARGET dabrel_app)
  target_link_libraries(test_setup PRIVATE dabrel_app)
endif()
