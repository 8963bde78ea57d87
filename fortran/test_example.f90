! test_example.f90 - the routine called from Fortran on examples/example.mps:
! the arguments arrive as the binary interface says and the results are
! those of the file. The path comes from the command line.
program test_example
    use, intrinsic :: iso_c_binding, only: c_int32_t, c_double, c_char
    use mpsinp_f
    implicit none
    integer(c_int32_t), parameter :: maxrows = 5, maxcols = 7, maxnz = 15
    character(kind=c_char, len=mpsinp_textlen), target :: fname, message
    integer(c_int32_t) :: nrows, ncols, nnz, nqcols, nqnz, status
    integer(c_int32_t) :: rowind(maxnz), colcount(maxcols), qcolcount(maxcols + 1)
    real(c_double) :: values(maxnz), rhs(maxrows), lower(maxcols + maxrows), upper(maxcols + maxrows)
    real(c_double) :: cost(maxcols)
    real(c_double), parameter :: inf = 1.0d30
    integer :: fails = 0

    if (command_argument_count() /= 1) stop 2
    call get_command_argument(1, fname)
    message = repeat('#', mpsinp_textlen)   ! the routine must rewrite all 99

    call mpsinp(text_of(fname), nrows, ncols, nnz, nqcols, nqnz, rowind, values, rhs, lower, upper, &
                colcount, qcolcount, inf, maxrows, maxcols, maxnz, cost, status, text_of(message))

    call check(status == 0 .and. message == ' ', 'status 0 and a blank message')
    call check(nrows == 4 .and. ncols == 4 .and. nnz == 8 .and. nqcols == 0 .and. nqnz == 0, 'counts')
    call check(all(rowind(1:8) == [1, 2, 1, 3, 4, 3, 2, 4]), 'rowind')
    call check(all(values(1:8) == [1d0, 1d0, 1d0, -1d0, 2.5d0, 1d0, 3d0, -1d0]), 'values')
    call check(all(colcount(1:4) == 2) .and. all(qcolcount(1:4) == 0) .and. qcolcount(5) == 9, 'counts per column')
    call check(all(cost(1:4) == [1d0, 2d0, -1.5d0, 0d0]), 'cost')
    call check(all(rhs(1:4) == [4d0, 1d0, 7d0, 9.5d0]), 'rhs')
    call check(all(lower(1:8) == [0d0, -1d0, -inf, -inf, -2.5d0, 0d0, 0d0, -inf]), 'lower')
    call check(all(upper(1:8) == [4d0, 1d0, inf, 0d0, 0d0, inf, 0d0, 0d0]), 'upper')

    ! A capacity too small: the routine's own message, status -1.
    call mpsinp(text_of(fname), nrows, ncols, nnz, nqcols, nqnz, rowind, values, rhs, lower, upper, &
                colcount, qcolcount, inf, 2, maxcols, maxnz, cost, status, text_of(message))
    call check(status == -1 .and. message == 'To many rows.' .and. nrows == 3, 'row capacity 2')

    if (fails > 0) stop 1
    print '(a)', 'ok'

contains

    subroutine check(ok, what)
        logical, intent(in) :: ok
        character(len=*), intent(in) :: what
        if (.not. ok) then
            print '(2a)', 'FAILED: ', what
            fails = fails + 1
        end if
    end subroutine check

end program test_example
