/* c_api.c - the routine called from C through its header, on the example
   file: a C compiler accepts the header and the arguments as declared. */
#include <stdio.h>
#include <string.h>

#include "mpsinp.h"

int main(int argc, char **argv) {
    enum { mr = 10, mc = 10, mz = 50 };
    char fname[MPSINP_TEXTLEN], msg[MPSINP_TEXTLEN];
    mpsinp_text ft = {fname, MPSINP_TEXTLEN}, mt = {msg, MPSINP_TEXTLEN};
    int32_t nrows, ncols, nnz, nqcols, nqnz, status, maxrows = mr, maxcols = mc, maxnz = mz;
    int32_t rowind[mz], colcount[mc], qcolcount[mc + 1];
    double values[mz], rhs[mr], lower[mc + mr], upper[mc + mr], cost[mc], inf = 1.0e30;
    size_t n;

    if (argc != 2 || (n = strlen(argv[1])) > MPSINP_TEXTLEN)
        return 2;
    memset(fname, ' ', sizeof fname);
    memcpy(fname, argv[1], n);
    mpsinp(&ft, &nrows, &ncols, &nnz, &nqcols, &nqnz, rowind, values, rhs, lower, upper, colcount, qcolcount, &inf,
           &maxrows, &maxcols, &maxnz, cost, &status, &mt);
    if (status != 0 || nrows != 4 || ncols != 4 || nnz != 8 || cost[2] != -1.5 || upper[0] != 4.0) {
        printf("unexpected result: status %d rows %d cols %d nnz %d\n", (int)status, (int)nrows, (int)ncols,
               (int)nnz);
        return 1;
    }
    printf("ok: %d rows, %d columns, %d entries\n", (int)nrows, (int)ncols, (int)nnz);
    return 0;
}
