// The order in which a Raven made its data files, told by their records: the device
// names each file after its first stamp, which a clock set wrong or a glitch makes
// wrong.
//
// What the order does. Each file is placed where it began; named rules then move files
// earlier where the records show they were made before, each reading where the rules
// before it placed them (ravenorder.cpp). Where no clock on a card was more than an
// hour off, no file is taken for one ahead: they stay in the order of their names, or
// of their making where a file continues another exactly an interval on, and the
// overlap rule stores them.
//
// The figures. The history test's seeds come in blocks of 800: the rules were
// developed on 1-800 and are judged on 801-4000, whose half blocks hold the test's
// bounds (records stamped wrong and stored / right ones not stored / right ones kept as
// of a clock ahead (1.171); histories plain, extended, never more than an hour off).
// With the order as it is, the blocks from 801: plain 244 / 178 / 2165, 455 / 299 /
// 2187, 395 / 145 / 2104, 223 / 188 / 1815; extended 1127 / 195 / 2256, 1442 / 324 /
// 2325, 1034 / 214 / 2643, 1130 / 220 / 2124; never an hour off 0 / 32 / 97, 0 / 26 /
// 128, 0 / 72 / 135, 0 / 31 / 121. A rule stays where it gains on 2401-4000, which no
// rule was drawn on; below, what those seeds lose without it (each left out alone;
// plain, extended, never an hour off; unchanged figures left out). Left out, as they
// cost there or changed nothing: inside a run, the exception where a run on the card
// reaches more than an hour past the read-out (without it -24 / -2 / -152 plain, -4 /
// 0 / -106 extended, +1 called ahead never an hour off) and the tie of a file just
// moved; the holes' refusals of a run into a file at the read-out (-6 stored wrong
// plain, -63 / -91 extended, +4 called ahead never an hour off; the trade: a card of
// three clocks set right, 1 h, 3 h and 30 minutes ahead, stores 8 records of the one
// 3 h ahead, whose run and the 30-minute one's both fill the hole before the right
// file at the read-out, a row of the read-out tests) and of a run of as many an hour
// or less after the hole (no change now), and their room between the files around the hole (-4 / -22,
// -3 / -17 / -8, 0 / -10 / -10); the entry step's
// limit of an hour (-32 / -11 plain); the chain's reach followed to the chain's end
// (read by first stamps: -2 called ahead plain, -4 / -87 never an hour off; it had
// gained on 801-2400). Earlier: the holes' limits of an hour and a year, files without a
// valid record first.
// - the read-out: a computer on UTC reads the card on the logger's zone, by the fewest
//   whole hours (fewer than the bound's) that bring its newest stamps within 20 minutes
//   of it (a right run after a power cut, past the read-out by the zone's two hours,
//   was called ahead); not from a run that exactly fills a hole of the other runs'
//   time more than an hour before it (the hole ending where the run after it began, a
//   glitch first counted: it changes no history, its card is in the read-out test),
//   and not at all where a run ends at the computer's time with nothing begun after
//   it, unless a run of more than one record began within an hour and an interval
//   after it, after a pause in which every other run had ended (a power cut: a clock
//   ahead whose stamps begin so after the right run's end reads as one: 12 of 864 hand-made
//   cards of clocks 4 to 6 hours ahead, read 5 minutes after the last). The
//   histories read on UTC, 801-2400 and 2401-4000 summed: beside a logger on UTC 684 /
//   368 / 2114 and 630 / 256 / 1908 (without the pause 684 / 368 / 2134 and 630 / 260
//   / 1950; without the run at the computer's time 853 / 378 / 1971 and 860 / 277 /
//   1861; without the read-out on the logger's zone 680 / 469 / 4336 and 587 / 332 /
//   3915); beside a logger on Berlin time 1010 / 1006 / 6055 and 890 / 829 / 5390
//   (999 / 1006 / 6047 before the files read before were narrowed: one history)
//   (without the pause 999 / 1133 / 6308 and 904 / 861 / 5523; without the run at the
//   computer's time 838 / 622 / 4513 and 813 / 435 / 4066; without the read-out on the
//   logger's zone 1444 / 5144 / 17117 and 1232 / 4137 / 15885); plain, both on Berlin
//   time, 699 / 477 / 4352 and 618 / 333 / 3919. Tried and left out, as they cost
//   beside a logger on Berlin time and gained little beside one on UTC: no hours from a
//   run its file steps back from, or from one another run overlaps; hours up to two
//   only. As they cost beside a logger on UTC: any run begun within the hour after the
//   one at the computer's time (stored wrong 697 and 746), a pause of any length (730
//   on 801-2400); a hole an interval wider than the run (a record lost first after it:
//   beside a logger on Berlin time stored wrong 1028 and 923);
// - place: where the records say a file began (a clock set right within it, a glitch
//   first) rather than its name (+701 / +4821 / +19569, +642 / +4819 / +15533);
// - chain: files that continue each other are one run, of several the one exactly an
//   interval on (+75 / +17 / +143, +56 / +7 / +85); a file of one record continues at
//   the card's interval (+6 / -9 / -7, +4 / -10 / -11, 0 / -3 / +15: it stays for the
//   records stored wrong and the normal case); not into a file that begins after the
//   read-out and runs on more than an hour past it (-50 / -13 / +319, -46 / -10 /
//   +334, -1 called ahead never an hour off);
//   where a run reaches is read from the latest first stamps back, a file continued by
//   a run of one file that begins before it reaching nowhere;
// - split run: a file continued exactly an interval on by one placed before it goes
//   with it (+91 / +21 / +69, +123 / 0 / +81);
// - inside a run: a file inside another clock's run was made before it. Not inside a
//   run past the read-out (+104 / +57 / +48, +159 / +48 / -108, +16 called ahead never
//   an hour off), unless by an hour or less while the file inside does not end at the
//   read-out (+33 / +4 / +346, +64 / +64 / +312, 0 / +302 / +516); nor where the run
//   stepped on beyond its interval by as much as the file lies within it (0 / +19 /
//   +47, 0 / +9 / +34, 0 / +100 / +328); nor where it began so after the card's record
//   before it and the file inside, ending at the read-out, begins where that clock set
//   right stepped back by as much (+32 / 0 / +23, 0 / 0 / +11, 0 / 0 / +22);
// - past the read-out: a run that cannot follow the file before it was made first. An
//   overrun of an hour or less is no evidence unless that file ends at the read-out (-29
//   / +9 / +528, -19 / 0 / +402, 0 / +346 / +812), and not where its stamps stepped on
//   within it by as much as it would have been ahead (called ahead +11 / +3, 0 / +21 /
//   +68); the earlier clock an hour ahead of the logger's, which is ahead of the
//   computer's by the overrun (called ahead +78 / +93, 0 / +6 / +18); a run takes the
//   time of its records at its interval (called ahead +31 / +135, but 0 / -30 / -32
//   never an hour off); not before a file inside its run (called ahead +102 / +64 / -6);
//   not before a run that ends in a clock set back (-19 / 0 / +99, -19 / 0 / +45); an
//   overrun of 20 minutes or less is no evidence unless that file ends at the read-out
//   (+42 / +57 / +314, +381 / +272 / +1029);
// - holes: a run stamped after a hole of the card's time that it exactly fills was made
//   in it. Not where two or more fit, one that goes on another run exactly an interval on
//   counting only when no other fits (+1 / 0 / +11, +20 / +1 / +15, 0 / +17 / +19), or a
//   clock fallen back to 2000 with as many records (+28 / +5 / +32, +55 / +5 / +22); nor
//   where the files end at the read-out and no other does (-16 / +3 / -21, -25 / +14 /
//   -20, 0 / +5 / +13); nor a run that goes on exactly an interval on in a file
//   continuing no other (called ahead +7 / +82 / +56, +19 stored wrong extended); no
//   hole where a run that steps back within it has records (+14 called ahead plain, -25
//   stored wrong extended, 0 / +5 / +11), nor after a file whose last records lie beyond
//   the bound (-5 / +7 / +13, +4 / +12 / +2);
// - a clock fallen back to 2000 last;
// - the repeated hour of the autumn night: a stamp in it takes the time that goes on at
//   the interval from the stamp before, a read-out in it the later where the card went
//   through the change (+80 / +6 / -22, +43 / -1 / -39, 0 / +69 / +82).
// Each rule has a row in the order's tests that fails without it.
#pragma once

#include "datumuhrzeit.h"
#include "wallstamps.h"

#include <cstddef>
#include <vector>

// The indices of files (in the order of their names; per file the stamps of its valid
// records) in the order they were made. rdTime: the computer's time of the read-out.
std::vector<size_t> RavenFileOrder(const TFileStamps& stampsPerFile, const TDatumUhrzeit& rdTime);
