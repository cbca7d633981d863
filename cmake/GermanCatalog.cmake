# cmake -P: the German catalog, every text of the sources translated as itself
# (-D XGETTEXT MSGEN MSGFMT ARGS_FILE SOURCES_FILE OUT_DIR). The sources are German
# and need no translation, but the toolkit's catalog translates some of the same
# words ("Setup..."): the program's own catalog comes first and keeps them.
file(MAKE_DIRECTORY ${OUT_DIR})
file(STRINGS ${ARGS_FILE} args)
file(STRINGS ${SOURCES_FILE} sources)
execute_process(COMMAND ${XGETTEXT} ${args} -o ${OUT_DIR}/de.pot ${sources} RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "xgettext failed")
endif()
execute_process(COMMAND ${MSGEN} --no-wrap -o ${OUT_DIR}/de.po ${OUT_DIR}/de.pot RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "msgen failed")
endif()
file(READ ${OUT_DIR}/de.po po)
string(REPLACE "nplurals=INTEGER; plural=EXPRESSION;" "nplurals=2; plural=(n != 1);" po "${po}")
string(REPLACE "Language: \\n" "Language: de\\n" po "${po}")
file(WRITE ${OUT_DIR}/de.po "${po}")
file(MAKE_DIRECTORY ${OUT_DIR}/../res/de)
# Its header is the template's: only the texts are checked.
execute_process(COMMAND ${MSGFMT} --check-format --check-domain -o ${OUT_DIR}/../res/de/Dabrel.mo ${OUT_DIR}/de.po RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "msgfmt failed on the German catalog")
endif()
