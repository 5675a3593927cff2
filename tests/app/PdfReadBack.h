#pragma once
// A printed PDF read back through poppler's tools: its page count, the
// text of a page, the boxes of its words and the ink of a rendered page.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace pdf {

// The standard output of a command.
inline std::string Run(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        output.append(buffer.data(), n);
    pclose(pipe);
    return output;
}

inline std::string Quoted(const std::string& path) { return "'" + path + "'"; }

inline int Pages(const std::string& pdf)
{
    const std::string info = Run("pdfinfo " + Quoted(pdf) + " 2>/dev/null");
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// The text of every page, or of page `page` (from 1), in its layout.
inline std::string Text(const std::string& pdf, int page = 0)
{
    const std::string pages = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    return Run("pdftotext -layout" + pages + " " + Quoted(pdf) + " - 2>/dev/null");
}

// A word and its box, in points from the page's top-left corner.
struct Word {
    std::string text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;

    double Height() const { return yMax - yMin; }
    double Width() const { return xMax - xMin; }
};

inline std::string Unescaped(std::string text)
{
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : entities) {
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::string(entity).size(), plain);
    }
    return text;
}

inline double Attribute(const std::string& line, const std::string& name)
{
    const std::size_t at = line.find(name + "=\"");
    return at == std::string::npos ? 0.0 : std::atof(line.c_str() + at + name.size() + 2);
}

// The words of page `page` (from 1).
inline std::vector<Word> Words(const std::string& pdf, int page)
{
    const std::string page_ = std::to_string(page);
    std::istringstream lines(Run("pdftotext -bbox -f " + page_ + " -l " + page_ + " " + Quoted(pdf) + " - 2>/dev/null"));
    std::vector<Word> words;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t open = line.find("<word ");
        const std::size_t textAt = line.find('>', open);
        const std::size_t close = line.find("</word>");
        if (open == std::string::npos || textAt == std::string::npos || close == std::string::npos)
            continue;
        words.push_back({Unescaped(line.substr(textAt + 1, close - textAt - 1)), Attribute(line, "xMin"),
                         Attribute(line, "yMin"), Attribute(line, "xMax"), Attribute(line, "yMax")});
    }
    return words;
}

// Page `page` rendered in grey at 72 dots an inch, so that a pixel is a
// point: for each column, the share of its pixels that are dark.
inline std::vector<double> ColumnInk(const std::string& pdf, int page, const std::filesystem::path& folder)
{
    const std::string base = (folder / ("ink-" + std::to_string(page))).string();
    const std::string page_ = std::to_string(page);
    Run("pdftoppm -gray -r 72 -singlefile -f " + page_ + " -l " + page_ + " " + Quoted(pdf) + " " + Quoted(base));
    std::ifstream in(base + ".pgm", std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    int maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    std::vector<double> ink(static_cast<std::size_t>(std::max(width, 0)), 0.0);
    if (magic != "P5" || width <= 0 || height <= 0 || maximum != 255)
        return {};
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] < 128)
                ink[static_cast<std::size_t>(x)] += 1.0 / height;
        }
    }
    return ink;
}

// Renders page 1 to a PNG to be looked at.
inline bool RenderPng(const std::string& pdf, const std::string& png, int dpi = 60)
{
    const std::string base = png.substr(0, png.size() - 4);
    Run("pdftoppm -r " + std::to_string(dpi) + " -f 1 -l 1 -png -singlefile " + Quoted(pdf) + " " + Quoted(base));
    return std::filesystem::exists(png);
}

// The characters of a UTF-8 text.
inline std::size_t Characters(const std::string& text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Every page of a project print shows its own number and no other.
inline void ExpectPagesNumberedFrom1(const std::string& pdf)
{
    const int pages = Pages(pdf);
    for (int page = 1; page <= pages; ++page) {
        const std::string text = Text(pdf, page);
        for (int number = 1; number <= pages; ++number) {
            const bool shown = text.find("页码 " + std::to_string(number)) != std::string::npos;
            EXPECT_EQ(shown, number == page) << "page " << page << " shows 页码 " << number << ": " << shown;
        }
    }
}

// No word of the printout is set below 6 points, nor a character of it
// squeezed to less than a quarter of its height.
inline void ExpectReadableTexts(const std::string& pdf)
{
    for (int page = 1; page <= Pages(pdf); ++page) {
        for (const Word& word : Words(pdf, page)) {
            EXPECT_GE(word.Height(), 6.0) << "page " << page << ": " << word.text;
            const auto characters = Characters(word.text);
            if (characters >= 3) {
                EXPECT_GE(word.Width() / characters, word.Height() / 4) << "page " << page << ": " << word.text;
            }
        }
    }
}

}  // namespace pdf
