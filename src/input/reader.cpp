// reader.cpp - the NAME record and data records.
#include <cstring>

#include "entry/message.h"
#include "reader.h"

namespace mps {

namespace {

// Columns searched for the "*" that starts a comment: 1-5, 13-15, 23-40
// and 48-64. The other columns hold the 2nd to 8th characters of the three
// name fields, where a "*" is part of the name.
constexpr bool searched(int col) {
    return (col >= 1 && col <= 5) || (col >= 13 && col <= 15) || (col >= 23 && col <= 40) ||
           (col >= 48 && col <= 64);
}

// Column of the first "*" in a searched column, or 65 when there is none.
int commentcol(const char *img) {
    const char *p = img;
    const char *end = img + 64;
    while (p < end) {
        const void *star = std::memchr(p, '*', static_cast<std::size_t>(end - p));
        if (!star)
            break;
        int col = static_cast<int>(static_cast<const char *>(star) - img) + 1;
        if (searched(col))
            return col;
        p = static_cast<const char *>(star) + 1;
    }
    return 65;
}

// Copies a line into an image of width characters, padded with blanks.
void image(char *img, std::size_t width, const unsigned char *text, std::size_t len) {
    std::size_t n = len < width ? len : width;
    std::memcpy(img, text, n);
    std::memset(img + n, ' ', width - n);
}

} // namespace

bool cutrecord(const char *img, record &rec) {
    int c = commentcol(img);
    if (c <= 3)
        return false; // a comment line
    for (int k = 0; k < c - 1; ++k)
        if (img[k] != ' ')
            goto cut;
    return false; // blank before the comment (or entirely)
cut:
    // A field is taken only when it ends before column c.
    std::memcpy(rec.code, img, 3);
    if (c > 12)
        std::memcpy(rec.name1, img + 4, 8);
    else
        std::memset(rec.name1, ' ', 8);
    if (c > 22)
        std::memcpy(rec.name2, img + 14, 8);
    else
        std::memset(rec.name2, ' ', 8);
    rec.value1 = c > 36 ? readnum(img + 24) : 0.0;
    if (c > 47)
        std::memcpy(rec.name3, img + 39, 8);
    else
        std::memset(rec.name3, ' ', 8);
    rec.value2 = c > 61 ? readnum(img + 49) : 0.0;
    return true;
}

void namerec(ctx &c) {
    for (;;) {
        const unsigned char *text;
        std::size_t len;
        if (nextline(c.src, text, len) != 1)
            break;
        char img[80];
        image(img, sizeof img, text, len);
        if (std::memchr(img, '*', 4))
            continue; // a comment
        if (std::memcmp(img, "NAME", 4) == 0)
            return;
        break;
    }
    fail(c, "FATAL : NAME  RECORD NOT FOUND");
}

bool readrec(ctx &c) {
    for (;;) {
        const unsigned char *text;
        std::size_t len;
        if (nextline(c.src, text, len) != 1) {
            fail(c, "Wrong MPS file");
            return false;
        }
        char img[64];
        image(img, sizeof img, text, len);
        if (cutrecord(img, c.rec))
            return true;
    }
}

} // namespace mps
