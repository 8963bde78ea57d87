// machine.cpp - the section state machine.
//
//   state            ends at a code        next state
//   ROWS             "COL"                 COLUMNS
//   COLUMNS          "RHS"                 RHS
//   RHS              RAN, BOU, END, QUA    RANGES, BOUNDS, F rows, F rows
//   RANGES           BOU, END, QUA         BOUNDS, F rows, F rows
//   BOUNDS           END, QUA              F rows
//   F rows           (reads nothing)       QUA: quadratic, END: completion
//   quadratic        END                   completion
//   completion       (reads nothing)       closing
//
// A section returns false when it stops the call; the record that ended it
// stays in c.rec and its code alone picks the next state.
#include "machine.h"
#include "complete.h"
#include "sections/sections.h"

namespace mps {

void machine(ctx &c) {
    enum { srows, scolumns, srhs, sranges, sbounds, sfrows, squad, scomplete, sdone } s = srows;
    while (s != sdone) {
        switch (s) {
        case srows: s = rows(c) ? scolumns : sdone; break;
        case scolumns: s = columns(c) ? srhs : sdone; break;
        case srhs:
            if (!rhs(c))
                s = sdone;
            else
                s = iscode(c.rec, "RAN") ? sranges : iscode(c.rec, "BOU") ? sbounds : sfrows;
            break;
        case sranges:
            if (!ranges(c))
                s = sdone;
            else
                s = iscode(c.rec, "BOU") ? sbounds : sfrows;
            break;
        case sbounds: s = bounds(c) ? sfrows : sdone; break;
        case sfrows:
            if (!frows(c, iscode(c.rec, "QUA")))
                s = sdone;
            else
                s = iscode(c.rec, "QUA") ? squad : scomplete;
            break;
        case squad: s = quadobj(c) ? scomplete : sdone; break;
        case scomplete:
            complete(c);
            s = sdone;
            break;
        case sdone: break;
        }
    }
}

} // namespace mps
