// Reads the resources back from this test executable, into which the build compiled
// resources/zelvo.rc exactly as it does for the program.
#include "platform/win32/resource_ids.h"
#include "platform/win32/utf16.hpp"
#include "platform/win32/windows_headers.hpp"
#include "test_support.hpp"

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace zelvo::win32 {
namespace {

// The buffer holds 32768 characters, so the returned copied length covers the whole path.
std::wstring own_path() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), path.size()));
    return path;
}

// GetFileVersionInfoSizeW returns 0 when the executable has no version resource, which leaves the
// vector empty. An empty block is also returned when the resource cannot be read.
std::vector<BYTE> version_block() {
    const std::wstring path = own_path();
    DWORD ignored = 0;
    std::vector<BYTE> block(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    if (block.empty() || !GetFileVersionInfoW(path.c_str(), 0, block.size(), block.data())) {
        return {};
    }
    return block;
}

// Looks up a string under the first language and code page in the translation table, each
// formatted as four lowercase hex digits in the query path. The returned length counts the
// terminating NUL, which is dropped.
std::string version_text(std::vector<BYTE>& block, const std::wstring& name) {
    struct Translation {
        WORD language;
        WORD code_page;
    }* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translation), &length) ||
        length < sizeof(Translation)) {
        return "<no translation>";
    }
    wchar_t query[128];
    std::swprintf(query, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language,
                  translation->code_page, name.c_str());
    wchar_t* value = nullptr;
    if (!VerQueryValueW(block.data(), query, reinterpret_cast<void**>(&value), &length)) {
        return "<missing>";
    }
    return to_utf8(std::wstring_view(value, length > 0 ? length - 1 : 0)).value_or("<invalid>");
}

TEST(VersionBlock, NamesTheVersionCompanyAndProduct) {
    std::vector<BYTE> block = version_block();
    ASSERT_FALSE(block.empty());
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(2, 1));
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(0, 1));
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(2, 1));
    EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(0, 1));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    EXPECT_EQ(version_text(block, L"FileVersion"), "1.2.1");
    EXPECT_EQ(version_text(block, L"ProductVersion"), "1.2.1");
    EXPECT_EQ(version_text(block, L"CompanyName"), "zelvoworks");
    EXPECT_EQ(version_text(block, L"ProductName"), "Zelvo");
}

#pragma pack(push, 2)
// Packed to 2 bytes to match the group icon resource layout, where each entry takes 14 bytes.
// Natural alignment would pad GroupIconEntry to 16 bytes and misplace every entry after the first.
struct GroupIconHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
struct GroupIconEntry {
    BYTE width;
    BYTE height;
    BYTE colour_count;
    BYTE reserved;
    WORD planes;
    WORD bit_count;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

// Finds a resource in this executable by numeric id and returns its bytes and size; a missing
// resource gives null and 0.
std::pair<const BYTE*, DWORD> resource(const wchar_t* type, WORD id) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), type);
    if (found == nullptr) {
        return {nullptr, 0};
    }
    return {static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found))),
            SizeofResource(nullptr, found)};
}

TEST(IconGroup, HoldsSixLoadableImagesFrom16To256Pixels) {
    const auto [group, group_size] = resource(RT_GROUP_ICON, ZELVO_APP_ICON_ID);
    ASSERT_NE(group, nullptr);
    const auto* header = reinterpret_cast<const GroupIconHeader*>(group);
    ASSERT_EQ(header->type, 1);
    // The size check confirms that the entries fill the resource exactly: six entries make 6 + 6 *
    // 14 = 90 bytes.
    ASSERT_EQ(group_size, sizeof(GroupIconHeader) + header->count * sizeof(GroupIconEntry));
    const auto* entries = reinterpret_cast<const GroupIconEntry*>(header + 1);

    std::multiset<int> sizes;
    for (WORD index = 0; index < header->count; ++index) {
        const GroupIconEntry& entry = entries[index];
        // A width byte of 0 stands for 256 pixels, since a byte cannot hold 256.
        const int size = entry.width == 0 ? 256 : entry.width;
        sizes.insert(size);
        EXPECT_EQ(entry.height, entry.width);
        EXPECT_EQ(entry.bit_count, 32);

        const auto [image, image_size] = resource(RT_ICON, entry.id);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image_size, entry.bytes);
        // Builds each image at its own size to check that it decodes to a bitmap of exactly that
        // width and height.
        HICON icon = CreateIconFromResourceEx(const_cast<BYTE*>(image), image_size, TRUE,
                                              0x00030000, size, size, LR_DEFAULTCOLOR);
        ASSERT_NE(icon, nullptr) << size << " pixels";
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bitmap{};
        GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, size);
        EXPECT_EQ(bitmap.bmHeight, size);
        // GetIconInfo's bitmaps and the created icon are the caller's to free.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
    EXPECT_EQ(sizes, (std::multiset<int>{16, 24, 32, 48, 64, 256}));

    HICON application_icon =
        LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ZELVO_APP_ICON_ID));
    EXPECT_NE(application_icon, nullptr);
}

TEST(Manifest, RequestsVersion6OfTheCommonControls) {
    // The manifest is looked up under the id that the loader reads for a process's own manifest.
    const auto [manifest, manifest_size] = resource(
        RT_MANIFEST,
        static_cast<WORD>(reinterpret_cast<ULONG_PTR>(CREATEPROCESS_MANIFEST_RESOURCE_ID)));
    ASSERT_NE(manifest, nullptr);
    const std::string text(reinterpret_cast<const char*>(manifest), manifest_size);
    EXPECT_NE(text.find(R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")"),
              std::string::npos);

    // The loader honoured it: the common controls in this process are the side-by-side
    // assembly of version 6, not the system folder's version 5.
    InitCommonControls();
    // InitCommonControls was called first, so comctl32 is loaded and its module handle can be
    // found.
    HMODULE controls = GetModuleHandleW(L"comctl32.dll");
    ASSERT_NE(controls, nullptr);
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(controls, path.data(), path.size()));
    // The path is lowercased so that the substring checks below ignore case.
    std::transform(path.begin(), path.end(), path.begin(), towlower);
    EXPECT_NE(path.find(L"\\winsxs\\"), std::wstring::npos) << *to_utf8(path);
    EXPECT_NE(path.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6.0."),
              std::wstring::npos)
        << *to_utf8(path);
}

} // namespace
} // namespace zelvo::win32
