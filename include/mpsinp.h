/*
 * mpsinp.h - read a linear or quadratic programme from a fixed-column MPS
 * file into arrays that the caller owns.
 *
 * One routine, mpsinp(). Every argument is passed by address. Arrays are
 * indexed from 1 in the description below: x(k) is x[k - 1] in C.
 *
 *   fname      in   text, 99 characters: path, blank-padded
 *   nrows      out  number of rows (the objective row not counted)
 *   ncols      out  number of columns, F columns included
 *   nnz        out  number of constraint-matrix entries
 *   nqcols     out  number of column runs in the quadratic part
 *   nqnz       out  number of quadratic entries
 *   rowind     out  int32[maxnz]: row of each matrix entry, then the second
 *                   column of each quadratic entry (positions after nnz)
 *   values     out  double[maxnz]: value of the entry at the same position
 *   rhs        out  double[maxrows]: right-hand side of each row
 *   lower      out  double[maxcols + maxrows]: column bounds, then row
 *   upper      out  double[maxcols + maxrows]: bounds relative to rhs
 *   colcount   out  int32[maxcols]: matrix entries per column
 *   qcolcount  out  int32[maxcols + 1]: quadratic entries per column;
 *                   qcolcount(ncols + 1) is the position after the last one
 *   infinity   in   value written for an infinite bound or range
 *   maxrows    in   row capacity
 *   maxcols    in   column capacity, F columns included
 *   maxnz      in   entry capacity, matrix and quadratic entries together
 *   cost       out  double[maxcols]: objective coefficient of each column
 *   status     out  0 success, -1 file/content/capacity failure,
 *                   -2 working storage could not be reserved
 *   message    out  text, 99 characters: blank after a clean success,
 *                   otherwise the last message written
 *
 * The routine never writes past the elements listed above, prints nothing,
 * writes no file and keeps no state between calls.
 *
 * mpssize() reads a file once, as mpsinp() does, and gives capacities with
 * which mpsinp() cannot fail for lack of room: the rows exactly, the
 * columns exactly (F columns included), the entries as the records hold
 * them (at most one more than each pair with a row name and a non-zero
 * value, every quadratic entry and two per F row).
 *
 *   fname      in   text, 99 characters: path, blank-padded
 *   maxrows    out  row capacity          \  written only when
 *   maxcols    out  column capacity        > status is 0
 *   maxnz      out  entry capacity        /
 *   freeform   out  1 when the file looks like free-format MPS (its NAME
 *                   record ends in FREE, or many records hold text in the
 *                   columns that fixed format leaves blank), which this
 *                   library does not read; otherwise 0
 *   status     out  0, or as mpsinp() for a file it can't open (-1), a file
 *                   that is no MPS file (-1), or storage (-2)
 *   message    out  text, 99 characters: blank after success, otherwise
 *                   mpsinp()'s message for the same failure
 */
#ifndef MPSINP_H
#define MPSINP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Calling convention: the standard (callee pops) convention on 32-bit x86,
   the platform's only one elsewhere. */
#if defined(__i386__) || defined(_M_IX86)
#if defined(_MSC_VER) || defined(__MINGW32__) || defined(__CYGWIN__)
#define MPSINP_CALL __stdcall
#else
#define MPSINP_CALL __attribute__((stdcall))
#endif
#else
#define MPSINP_CALL
#endif

/* Export attribute of the library build; empty for callers. */
#ifndef MPSINP_API
#if defined(MPSINP_BUILDING)
#if defined(_WIN32) || defined(__CYGWIN__)
#define MPSINP_API __declspec(dllexport)
#else
#define MPSINP_API __attribute__((visibility("default")))
#endif
#else
#define MPSINP_API
#endif
#endif

/* A text argument: the address of its first character and a length. The
   length is never read; the routine always uses 99 characters at addr. On a
   32-bit build this is a pair of 32-bit words. */
typedef struct mpsinp_text {
    char *addr;
    int32_t len;
} mpsinp_text;

/* Number of characters the routine uses of each text argument. */
#define MPSINP_TEXTLEN 99

MPSINP_API void MPSINP_CALL mpsinp(const mpsinp_text *fname, int32_t *nrows, int32_t *ncols, int32_t *nnz,
                                   int32_t *nqcols, int32_t *nqnz, int32_t *rowind, double *values,
                                   double *rhs, double *lower, double *upper, int32_t *colcount,
                                   int32_t *qcolcount, const double *infinity, const int32_t *maxrows,
                                   const int32_t *maxcols, const int32_t *maxnz, double *cost,
                                   int32_t *status, mpsinp_text *message);

MPSINP_API void MPSINP_CALL mpssize(const mpsinp_text *fname, int32_t *maxrows, int32_t *maxcols,
                                    int32_t *maxnz, int32_t *freeform, int32_t *status,
                                    mpsinp_text *message);

#ifdef __cplusplus
}
#endif

#endif /* MPSINP_H */
