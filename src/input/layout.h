// layout.h - the fixed columns of a record.
//
//   columns  1-3   code    section keyword or type code
//            5-12  name1   (field 2)
//           15-22  name2   (field 3)
//           25-36  value1  (field 4)
//           40-47  name3   (field 5)
//           50-61  value2  (field 6)
//
// Every cutter of a line (the record cutter, the look-ahead) takes its
// columns from here.
#pragma once

namespace mps::layout {

struct field {
    int start; // first column, counted from 0
    int width;
    constexpr int end() const { return start + width; } // one past the last column, from 0
};

constexpr field code{0, 3};
constexpr field name1{4, 8};
constexpr field name2{14, 8};
constexpr field value1{24, 12};
constexpr field name3{39, 8};
constexpr field value2{49, 12};

// The fields in the order of a line.
constexpr field fields[] = {code, name1, name2, value1, name3, value2};

// The columns between the fields, up to the end of the last one, which a
// line of the fixed layout keeps blank: 4, 13-14, 23-24, 37-39 and 48-49
// (from 1).
struct columnlist {
    int at[64];
    int n;
};

constexpr columnlist gapsbetween() {
    columnlist g{};
    for (int col = 0; col < fields[5].end(); ++col) {
        bool infield = false;
        for (const field &f : fields)
            infield |= col >= f.start && col < f.end();
        if (!infield)
            g.at[g.n++] = col;
    }
    return g;
}

constexpr columnlist gaps = gapsbetween();

// The bytes of a line that a record is cut from: the fields end in column
// 61, and the image is a whole number of 16-byte blocks.
constexpr int width = 64;

} // namespace mps::layout
