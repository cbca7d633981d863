// The order in which a Raven made its data files, told by their records: the device
// names each file after its first stamp, which a clock set wrong or a glitch makes
// wrong.
//
// What the order does. Each file is placed where it began; named rules then move files
// earlier where the records show they were made before, each reading where the rules
// before it placed them (ravenorder.cpp). Where no clock on a card was more than an
// hour off, no file is taken for one ahead: they stay in the order of their names, or
// of their making where a file continues another exactly an interval on, and the
// overlap rule stores them. In the random histories whose clocks are never more than
// an hour off (RAVEN_NORMAL, 800 each; with RAVEN_EXACT_CLOCKS besides), right records
// not stored: 17 / 13 with the order, 2282 / 2298 in the order of the names; right
// records still taken for a clock ahead there: 51 of 142092 (see the history test's
// bounds for what is left). In the plain / extended histories with clocks minutes
// off: 277 / 158 and 1242 / 168 (stored though stamped wrong / right not stored; in
// seeds 801-1600 249 / 242 and 1173 / 189, in 1601-2400 442 / 291 and 1323 / 321).
// The rules, and what each gained in the
// random histories of the read-out as they were before their clocks were drawn minutes
// off (800 each, plain / extended; records stored though stamped wrong, right records
// not stored; with all rules 289 / 92 and 1218 / 171, before this order 308 / 139 and
// 1269 / 182):
// - the read-out: a computer on UTC reads the card on the logger's zone, by the fewest
//   whole hours (fewer than the bound's) that bring its newest stamps within 20 minutes
//   of it, where such hours do (a right run after a power cut, past the read-out by
//   the zone's two hours, was called ahead; no change in the histories, read on Berlin
//   time);
// - place: where the records say a file began (a clock set right within it, a glitch
//   first) rather than its name;
// - chain: files that continue each other are one run; not into a file that begins
//   after the read-out and runs on more than an hour past it (without: 314 / 92,
//   1242 / 171). Where a run reaches is followed from the chain's end: a file that
//   steps back by less than an hour ends before it begins (followed by first stamps,
//   right records not stored in the histories never more than an hour off: 605 / 369).
//   A file of one record continues at the card's interval (an hour on: 497 / 261 there,
//   and 1451 / 362 in the extended histories with clocks minutes off, now 1449 / 358);
// - split run: a file continued exactly an interval on by one placed before it goes
//   with it (without: 311 / 103, 1257 / 182);
// - inside a run: a file inside another clock's run was made before it (without, last
//   round: right records not stored 139 to 633). Not inside a run past the read-out,
//   unless by an hour or less while the file inside does not end at the read-out and
//   no run on the card reaches more than an hour past it (with clocks minutes off, not
//   inside any run past the read-out: 375 / 273, 1449 / 358, now 347 / 195, 1449 /
//   323; in the histories never more than an hour off, right records not stored 431,
//   taken for a clock ahead 1256, now 49 and 269. Without the refusal where the file
//   inside ends at the read-out: 363 / 193, 1595 / 324; without the one for a run more
//   than an hour past it: 354 / 196, 1456 / 323). Nor where the run stepped on beyond
//   its interval by as much as the file lies within it (without: in the histories
//   never more than an hour off 49 and 221; no change in the others), nor where it
//   began so after the card's record before it and the file inside, ending at the
//   read-out, begins where that clock set right stepped back by as much (without: 63
//   right records taken for a clock ahead in the histories never more than an hour
//   off, now 54; no change in the others);
// - past the read-out: a run that cannot follow the file before it was made first. An
//   overrun of an hour or less is no evidence unless that file ends at the read-out
//   (without the hour: 286 / 128, 1213 / 171, and the card of 60 records with a clock
//   45 minutes ahead and its last file 7 minutes fast kept 50 right records; without
//   the exception: 295 / 92, 1256 / 171; not where that file's stamps stepped on within
//   it by as much as it would have been ahead, with the overrun: without, 345 / 193
//   and 83 right records taken for a clock ahead in the histories never more than an
//   hour off, by the steps alone 345 / 192 and 72, then 328 / 192 and 54; with the
//   overrun 328 / 192, 17 right records not stored and 51 taken for a clock ahead).
//   Nor is an overrun of 20 minutes or less (a logger and a computer minutes apart)
//   any evidence unless that file ends at the read-out: the card reads as it does
//   minutes later (with it, seeds 1-800 / 801-1600 / 1601-2400: plain 328 / 192,
//   303 / 254, 462 / 338, now 277 / 158, 249 / 242, 442 / 291; extended 1373 / 288,
//   1396 / 305, 1444 / 411, now 1242 / 168, 1173 / 189, 1323 / 321; those never more
//   than an hour off unchanged; a right run a minute past the read-out after a clock
//   90 minutes ahead was called ahead).
//   The earlier clock an hour ahead of the logger's, which is ahead of the computer's
//   by the overrun (counted against the computer's: 347 / 195, 1444 /
//   315, now 347 / 195, 1397 / 304; 30 / 138 in the histories never more than an hour
//   off, now 28 / 115). Not before a run that ends in a clock set back (no change in
//   the histories; a row of the order's tests). A run took the time of its records at
//   its interval, where its stamps span more (by the span: right records not stored
//   285 in the plain histories with clocks minutes off, now 273, and in those never
//   more than an hour off 490 / 340, 1409 taken for a clock ahead). Not before a file
//   inside its run (without: 358 / 222, 1450 / 381, and in those never more than an
//   hour off 89 and 305);
// - holes: a run stamped hours ahead that exactly fills a hole of the card's time was
//   made in it, with its refusals; the refusal for files running by an hour or less
//   into one that ends at the read-out (without: 272 / 92, 1211 / 171) keeps a clock 30
//   minutes ahead out of the hole of one 3 hours ahead; the refusal for a run that goes
//   on exactly an interval on in a file continuing no other (without: 347 / 195,
//   1449 / 323, and 269 right records taken for a clock ahead in the histories never
//   more than an hour off; without its exception for a file continuing another too:
//   352 / 195). No hole where a run that steps back within it has records (by first
//   and last stamps: 347 / 195, 1397 / 304, and 28 / 115 in the histories never more
//   than an hour off; now 345 / 195, 1389 / 304, 24 / 98). None into a hole that as
//   many records stamped an hour or less after it could have filled (without: 345 /
//   195, 1389 / 304, 24 / 98; now 345 / 193, 1389 / 302, 22 / 83);
// - empty files first, a clock fallen back to 2000 last;
// - the repeated hour of the autumn night: a stamp in it takes the time that goes on at
//   the interval from the stamp before (a step back by an hour less the interval is the
//   change), a read-out in it the later where the card went through the change (with
//   one time for both hours: 345 / 192, 1389 / 302, and in the histories never more
//   than an hour off 22 right records not stored and 72 taken for a clock ahead; now
//   328 / 192, 1373 / 288, 18 and 63).
#pragma once

#include "datumuhrzeit.h"
#include "wallstamps.h"

#include <cstddef>
#include <vector>

// The indices of files (in the order of their names; per file the stamps of its valid
// records) in the order they were made. rdTime: the computer's time of the read-out.
std::vector<size_t> RavenFileOrder(const TFileStamps& stampsPerFile, const TDatumUhrzeit& rdTime);
