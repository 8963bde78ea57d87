// example.cpp - read an MPS file from C++: capacities are chosen for you.
#include <iostream>

#include <mpsinp.hpp>

int main(int argc, char **argv) {
    if (argc != 2)
        return 2;
    mpsio::problem p = mpsio::read(argv[1]);
    if (!p.ok()) {
        std::cerr << "status " << p.status << ": " << p.message << '\n';
        return 1;
    }
    if (p.warning())
        std::cerr << "warning: " << p.message << '\n';
    std::cout << p.nrows << " rows, " << p.ncols << " columns, " << p.nnz << " entries, " << p.nqnz
              << " quadratic\n";
    // Column j's entries follow those of columns 0..j-1; row numbers count from 1.
    std::size_t k = 0;
    for (int32_t j = 0; j < p.ncols; ++j)
        for (int32_t e = 0; e < p.colcount[j]; ++e, ++k)
            if (j == 0)
                std::cout << "A(" << p.rowind[k] << ", 1) = " << p.values[k] << '\n';
    return 0;
}
