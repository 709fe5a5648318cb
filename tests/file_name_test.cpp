// A file's name in its path, and the path without its extension, where the
// names proposed for exports come from.
#include <gtest/gtest.h>

#include <string>

#include "common/file_name.h"

namespace tolvara {
namespace {

TEST(FileName, NameAndPathWithoutExtension) {
    struct Case {
        const char* path;
        const char* name;
        const char* withoutExtension;
    };
    const Case cases[] = {
        {"photo.jpg", "photo.jpg", "photo"},
        {"/photos/photo.jpg", "photo.jpg", "/photos/photo"},
        {"/photos/a.b.jpg", "a.b.jpg", "/photos/a.b"},
        {"/photos/photo.", "photo.", "/photos/photo"},
        {"/photos/photo", "photo", "/photos/photo"},
        {"/photos.d/photo", "photo", "/photos.d/photo"},  // the folder's dot is no extension
        {"/photos/.hidden", ".hidden", "/photos/.hidden"},
        {"/photos/.hidden.jpg", ".hidden.jpg", "/photos/.hidden"},
        {".jpg", ".jpg", ""},  // without folder, a leading dot counts
        {"/photos/", "", "/photos/"},
        {"/", "", "/"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileNameOf(c.path), c.name) << c.path;
        EXPECT_EQ(withoutExtension(c.path), c.withoutExtension) << c.path;
    }
}

}  // namespace
}  // namespace tolvara
