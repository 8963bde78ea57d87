/* example.c - read an MPS file from C: the caller sizes the arrays. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <mpsinp.h>

/* The path goes into a fixed-length text, every argument is passed by address, and the arrays are
   read only once status is zero. */
int main(int argc, char **argv) {
    int32_t maxrows = 1000, maxcols = 1000, maxnz = 10000;
    int32_t nrows, ncols, nnz, nqcols, nqnz, status;
    int32_t *rowind = malloc(maxnz * sizeof *rowind), *colcount = malloc(maxcols * sizeof *colcount),
            *qcolcount = malloc((maxcols + 1) * sizeof *qcolcount);
    double *values = malloc(maxnz * sizeof *values), *rhs = malloc(maxrows * sizeof *rhs),
           *lower = malloc((maxcols + maxrows) * sizeof *lower),
           *upper = malloc((maxcols + maxrows) * sizeof *upper), *cost = malloc(maxcols * sizeof *cost);
    double infinity = 1.0e30;
    char fname[MPSINP_TEXTLEN], message[MPSINP_TEXTLEN];
    mpsinp_text ft = {fname, MPSINP_TEXTLEN}, mt = {message, MPSINP_TEXTLEN};
    int len;

    /* A name of exactly MPSINP_TEXTLEN characters still fits, because the length travels in ft and
       no terminating null is stored. */
    if (argc != 2 || strlen(argv[1]) > MPSINP_TEXTLEN)
        return 2;
    memset(fname, ' ', sizeof fname); /* a blank-padded text of 99 characters */
    memcpy(fname, argv[1], strlen(argv[1]));
    mpsinp(&ft, &nrows, &ncols, &nnz, &nqcols, &nqnz, rowind, values, rhs, lower, upper, colcount, qcolcount,
           &infinity, &maxrows, &maxcols, &maxnz, cost, &status, &mt);
    /* Blanks are counted off from the end, so a wholly blank message gives len 0. The precision in
       %.*s then keeps printf inside the array, which needs no terminator. */
    for (len = MPSINP_TEXTLEN; len > 0 && message[len - 1] == ' '; --len)
        ;
    printf("status %d %.*s\n", (int)status, len, message);
    if (status != 0)
        return 1;
    printf("%d rows, %d columns, %d entries, %d quadratic\n", (int)nrows, (int)ncols, (int)nnz, (int)nqnz);
    printf("column 1: cost %g, bounds [%g, %g], %d entries\n", cost[0], lower[0], upper[0], (int)colcount[0]);
    return 0;
}
