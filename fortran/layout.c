/* layout.c - the C layout of mpsinp_extra, for the Fortran test that
   compares it with type(mpsinp_extra): its size, then the offset of each
   member in the order of the struct. Gives the number of values written. */
#include <stddef.h>
#include <stdint.h>

#include "mpsinp.h"

/* Copies a table of layout numbers, fixed when this C code is compiled, into the caller's array,
   so they reflect the padding and pointer width of this build. The values carry no labels: a
   position in out is all that tells which member a number belongs to, so both sides must list the
   members in the same order. The caller provides room for all 61 values (the size and 60 offsets),
   since no capacity is passed in. */
int32_t mpsinp_extra_layout(int64_t *out) {
    /* A member added to the end of the struct needs its line at the end here too: the compiler
       does not notice one left out, and one left out in the middle shifts every later value down a
       place. out[0] is the total size, so member n, counted from 1, is at out[n]: size gives
       out[1] = 0 and task out[2] = 4. */
    static const size_t at[] = {
        sizeof(mpsinp_extra),
        offsetof(mpsinp_extra, size),
        offsetof(mpsinp_extra, task),
        offsetof(mpsinp_extra, names),
        offsetof(mpsinp_extra, namecap),
        offsetof(mpsinp_extra, rownames),
        offsetof(mpsinp_extra, colnames),
        offsetof(mpsinp_extra, setnames),
        offsetof(mpsinp_extra, namelen),
        offsetof(mpsinp_extra, colkind),
        offsetof(mpsinp_extra, objrhs),
        offsetof(mpsinp_extra, sense),
        offsetof(mpsinp_extra, notes),
        offsetof(mpsinp_extra, line),
        offsetof(mpsinp_extra, warnline),
        offsetof(mpsinp_extra, maxrows),
        offsetof(mpsinp_extra, maxcols),
        offsetof(mpsinp_extra, maxnz),
        offsetof(mpsinp_extra, freeform),
        offsetof(mpsinp_extra, namebytes),
        offsetof(mpsinp_extra, format),
        offsetof(mpsinp_extra, formatread),
        offsetof(mpsinp_extra, path),
        offsetof(mpsinp_extra, model),
        offsetof(mpsinp_extra, reserved33),
        offsetof(mpsinp_extra, noteline),
        offsetof(mpsinp_extra, notecount),
        offsetof(mpsinp_extra, reason),
        offsetof(mpsinp_extra, maxqcrows),
        offsetof(mpsinp_extra, maxqcnz),
        offsetof(mpsinp_extra, nqcrows),
        offsetof(mpsinp_extra, nqcnz),
        offsetof(mpsinp_extra, qcrow),
        offsetof(mpsinp_extra, qcstart),
        offsetof(mpsinp_extra, qcrowind),
        offsetof(mpsinp_extra, qccolind),
        offsetof(mpsinp_extra, qcvalue),
        offsetof(mpsinp_extra, maxsos),
        offsetof(mpsinp_extra, maxsosnz),
        offsetof(mpsinp_extra, nsos),
        offsetof(mpsinp_extra, nsosnz),
        offsetof(mpsinp_extra, sostype),
        offsetof(mpsinp_extra, sospriority),
        offsetof(mpsinp_extra, sosstart),
        offsetof(mpsinp_extra, sosmember),
        offsetof(mpsinp_extra, sosweight),
        offsetof(mpsinp_extra, sosnames),
        offsetof(mpsinp_extra, maxcones),
        offsetof(mpsinp_extra, maxconenz),
        offsetof(mpsinp_extra, ncones),
        offsetof(mpsinp_extra, nconenz),
        offsetof(mpsinp_extra, conetype),
        offsetof(mpsinp_extra, coneparam),
        offsetof(mpsinp_extra, conestart),
        offsetof(mpsinp_extra, conemember),
        offsetof(mpsinp_extra, conenames),
        offsetof(mpsinp_extra, maxind),
        offsetof(mpsinp_extra, nind),
        offsetof(mpsinp_extra, indrow),
        offsetof(mpsinp_extra, indcol),
        offsetof(mpsinp_extra, indvalue),
    };
    /* The bound comes from the table itself, so a new line in it needs no change here. The cast
       gives 64-bit elements even where size_t is 32 bits wide. */
    for (size_t k = 0; k < sizeof at / sizeof at[0]; ++k)
        out[k] = (int64_t)at[k];
    return (int32_t)(sizeof at / sizeof at[0]);
}
