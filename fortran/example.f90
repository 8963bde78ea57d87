! example.f90 - read an MPS file from Fortran, with its names, and print
! what came back.
! Usage: mpsinp_fortran_example [FILE]   (default: examples/example.mps)
program example
    use, intrinsic :: iso_c_binding, only: c_int32_t, c_int64_t, c_double, c_char, c_loc, c_sizeof
    use mpsinp_f
    implicit none
    integer(c_int32_t), parameter :: maxrows = 100, maxcols = 100, maxnz = 1000
    ! A name of the fixed layout takes 8 characters at most, the problem's 255.
    integer(c_int64_t), parameter :: namecap = 8 * (maxrows + maxcols + 4) + 255
    character(kind=c_char, len=mpsinp_textlen), target :: fname, message
    character(kind=c_char, len=namecap), target :: names
    integer(c_int64_t), target :: rownames(maxrows + 1), colnames(maxcols + 1)
    type(mpsinp_extra) :: extra
    integer(c_int32_t) :: nrows, ncols, nnz, nqcols, nqnz, status
    integer(c_int32_t) :: rowind(maxnz), colcount(maxcols), qcolcount(maxcols + 1)
    real(c_double) :: values(maxnz), rhs(maxrows), lower(maxcols + maxrows), upper(maxcols + maxrows)
    real(c_double) :: cost(maxcols)
    real(c_double), parameter :: infinity = 1.0d30
    integer :: i, j, k, pos

    fname = 'examples/example.mps'      ! assignment pads with blanks
    if (command_argument_count() >= 1) call get_command_argument(1, fname)
    message = ' '
    extra%size = int(c_sizeof(extra), c_int32_t)
    extra%task = mpsinp_read
    extra%names = c_loc(names)
    extra%namecap = namecap
    extra%rownames = c_loc(rownames)
    extra%colnames = c_loc(colnames)

    call mpsinpx(text_of(fname), nrows, ncols, nnz, nqcols, nqnz, rowind, values, rhs, lower, upper, &
                 colcount, qcolcount, infinity, maxrows, maxcols, maxnz, cost, status, text_of(message), extra)

    print '(a, i0)', 'status  ', status
    if (len_trim(message) > 0) print '(2a)', 'message ', trim(message)
    if (status /= 0) then
        print '(a, i0)', 'line    ', extra%line
        stop 1
    end if
    ! Name k (1 problem, 2 objective row) is names(setnames(k) + 1 : setnames(k + 1)).
    print '(2a)', 'problem ', names(extra%setnames(1) + 1:extra%setnames(2))
    print '(2a)', 'objective ', names(extra%setnames(2) + 1:extra%setnames(3))
    print '(3(a, i0))', 'rows ', nrows, ', columns ', ncols, ', entries ', nnz
    do i = 1, nrows
        print '(a, i0, 2a)', 'row ', i, ': ', names(rownames(i) + 1:rownames(i + 1))
    end do
    pos = 0
    do j = 1, ncols
        write (*, '(a, i0, 3a, g0.6, a, g0.6, a, g0.6, a)', advance='no') 'column ', j, ' ', &
            names(colnames(j) + 1:colnames(j + 1)), ': cost ', cost(j), ', bounds [', lower(j), ', ', upper(j), '], rows'
        do k = pos + 1, pos + colcount(j)
            write (*, '(1x, i0, a, g0.6)', advance='no') rowind(k), ':', values(k)
        end do
        print *
        pos = pos + colcount(j)
    end do
end program example
