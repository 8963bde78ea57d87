! example.f90 - read an MPS file from Fortran and print what came back.
! Usage: mpsinp_fortran_example [FILE]   (default: examples/example.mps)
program example
    use, intrinsic :: iso_c_binding, only: c_int32_t, c_double, c_char
    use mpsinp_f
    implicit none
    integer(c_int32_t), parameter :: maxrows = 100, maxcols = 100, maxnz = 1000
    character(kind=c_char, len=mpsinp_textlen), target :: fname, message
    integer(c_int32_t) :: nrows, ncols, nnz, nqcols, nqnz, status
    integer(c_int32_t) :: rowind(maxnz), colcount(maxcols), qcolcount(maxcols + 1)
    real(c_double) :: values(maxnz), rhs(maxrows), lower(maxcols + maxrows), upper(maxcols + maxrows)
    real(c_double) :: cost(maxcols)
    real(c_double), parameter :: infinity = 1.0d30
    integer :: j, k, pos

    fname = 'examples/example.mps'      ! assignment pads with blanks
    if (command_argument_count() >= 1) call get_command_argument(1, fname)
    message = ' '

    call mpsinp(text_of(fname), nrows, ncols, nnz, nqcols, nqnz, rowind, values, rhs, lower, upper, &
                colcount, qcolcount, infinity, maxrows, maxcols, maxnz, cost, status, text_of(message))

    print '(a, i0)', 'status  ', status
    if (len_trim(message) > 0) print '(2a)', 'message ', trim(message)
    if (status /= 0) stop 1
    print '(3(a, i0))', 'rows ', nrows, ', columns ', ncols, ', entries ', nnz
    pos = 0
    do j = 1, ncols
        write (*, '(a, i0, a, g0.6, a, g0.6, a, g0.6, a)', advance='no') 'column ', j, ': cost ', cost(j), &
            ', bounds [', lower(j), ', ', upper(j), '], rows'
        do k = pos + 1, pos + colcount(j)
            write (*, '(1x, i0, a, g0.6)', advance='no') rowind(k), ':', values(k)
        end do
        print *
        pos = pos + colcount(j)
    end do
end program example
