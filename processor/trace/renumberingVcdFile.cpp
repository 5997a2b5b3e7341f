/*
 * Takes the writer's text piece by piece into held_, rewrites it into out_, and passes out_ to the
 * base file on every call. The header pass parses the $scope, $upscope and $var lines into
 * declarations, gets the renumbering from boardTraceCodes, and prepares each board code's
 * identifier ending. Each dump pass then gathers a dump's value lines by board code in values_ and
 * present_ and emits them in ascending code order.
 */
#include "renumberingVcdFile.h"

#include "traceCodes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

namespace {

// The header's last line; nothing of the header is rewritten until all of this text is held.
constexpr std::string_view HEADER_END = "$enddefinitions $end\n";

// The start of the line after the one at line.
const char* lineAfter(const char* line, const char* end) {
    // Without a line feed the line runs to end, so a line cut off by the piece boundary yields
    // end.
    const void* lineFeed = std::memchr(line, '\n', size_t(end - line));
    return lineFeed ? static_cast<const char*>(lineFeed) + 1 : end;
}

// Where the last time line starts, ahead of which every dump is whole; 0 without one before it.
size_t wholeDumpsEnd(const std::string& text) {
    // Searching for "\n#" finds only a time line at the start of a line, never one at offset 0:
    // "#5\n1!\n" gives 0, while "#5\n1!\n#6\n" gives 6.
    const size_t lineFeed = text.rfind("\n#");
    return lineFeed == std::string::npos ? 0 : lineFeed + 1;
}

// The first words of a line after its indentation, split at single spaces; those it lacks are empty.
std::array<std::string_view, 5> firstWords(std::string_view line) {
    std::array<std::string_view, 5> words;
    // Only the indentation is skipped, so two spaces in a row yield an empty word; words after the
    // fifth are ignored.
    size_t start = line.find_first_not_of(' ');
    for (std::string_view& word : words) {
        if (start >= line.size()) break;
        const size_t space = std::min(line.find(' ', start), line.size());
        word = line.substr(start, space - start);
        start = space + 1;
    }
    return words;
}

// A variable's path below the model: from the design's top scope on, or its bare name outside it.
std::string pathOf(const std::vector<std::string_view>& scopes, std::string_view name) {
    std::string path;
    bool inDesign = false;
    for (std::string_view scope : scopes) {
        // Scopes above "tb" are dropped: scopes TOP, tb, u_cpu with name pc give "tb.u_cpu.pc",
        // while TOP alone with rst_ni gives "rst_ni".
        inDesign = inDesign || scope == "tb";
        if (inDesign) path.append(scope).append(".");
    }
    return path.append(name);
}

}  // namespace

bool RenumberingVcdFile::open(const std::string& name) {
    // Reopening starts a fresh header pass with nothing held or waiting.
    headerDone_ = false;
    held_.clear();
    out_.clear();
    return VerilatedVcdFile::open(name);
}

ssize_t RenumberingVcdFile::write(const char* bufp, ssize_t len) {
    held_.append(bufp, size_t(len));
    // Once the header completes within this piece, the same call goes on to the dumps after it.
    if (!headerDone_) rewriteHeader();
    if (headerDone_) {
        // Only text ahead of the last time line is rewritten; the rest stays held, as its dump may
        // continue.
        const size_t whole = wholeDumpsEnd(held_);
        rewriteDumps(held_.data(), held_.data() + whole);
        held_.erase(0, whole);
    }
    writeOut();
    return len;
}

void RenumberingVcdFile::close() {
    // By close the held tail is a finished dump; a header that never ended is passed through
    // unchanged.
    if (headerDone_) {
        rewriteDumps(held_.data(), held_.data() + held_.size());
    } else {
        out_ += held_;
    }
    held_.clear();
    writeOut();
    VerilatedVcdFile::close();
}

void RenumberingVcdFile::rewriteHeader() {
    const size_t found = held_.find(HEADER_END);
    if (found == std::string::npos) return;
    const std::string_view header(held_.data(), found + HEADER_END.size());

    std::vector<TraceDeclaration> declarations;
    std::vector<std::pair<size_t, size_t>> identifiers;  // where each declaration's identifier stands
    std::vector<std::string_view> scopes;
    for (size_t line = 0; line < header.size();) {
        const size_t lineEnd = header.find('\n', line);
        const std::array<std::string_view, 5> words = firstWords(header.substr(line, lineEnd - line));
        // The scope's name is the third word, as in "$scope module tb $end"; a $var line's words
        // are kind, type, width, identifier and name.
        if (words[0] == "$scope") {
            scopes.push_back(words[2]);
        } else if (words[0] == "$upscope") {
            scopes.pop_back();
        } else if (words[0] == "$var") {
            // The identifier's place in the header, so the splice below can put the new one there.
            const size_t at = size_t(words[3].data() - header.data());
            identifiers.emplace_back(at, at + words[3].size());
            const uint32_t code = vcdCode(words[3].data(), words[3].data() + words[3].size());
            declarations.push_back({pathOf(scopes, words[4]), code, uint32_t(std::stoul(std::string(words[2])))});
        }
        line = lineEnd + 1;
    }

    // boardCode_ is indexed by the writer's code; the tables below by the board's code, with
    // present_ at 64 codes a word: lastCode 700 gives 701 entries and 11 words.
    boardCode_ = boardTraceCodes(declarations);
    uint32_t lastCode = 0;
    for (uint32_t code : boardCode_) lastCode = std::max(lastCode, code);
    lineEnd_.assign(lastCode + 1, LineEnd{});
    values_.assign(lastCode + 1, Value{});
    present_.assign(lastCode / 64 + 1, 0);
    for (uint32_t code : boardCode_) {
        // Built once, so each value line's ending is a single append.
        const std::string identifier = vcdIdentifier(code) + '\n';
        LineEnd& entry = lineEnd_[code];
        entry.length = uint8_t(identifier.copy(entry.text, sizeof entry.text));
    }

    // Text between identifiers is copied as it stands and each identifier is replaced, in the
    // order the identifiers were recorded.
    size_t copied = 0;
    for (size_t k = 0; k < declarations.size(); ++k) {
        out_.append(header.substr(copied, identifiers[k].first - copied));
        out_.append(vcdIdentifier(boardCode_[declarations[k].code]));
        copied = identifiers[k].second;
    }
    out_.append(header.substr(copied));
    // header views held_, so it is erased only after out_ has its copy.
    held_.erase(0, header.size());
    headerDone_ = true;
}

void RenumberingVcdFile::rewriteDumps(const char* begin, const char* end) {
    const char* dump = begin;
    while (dump < end && *dump != '#') dump = lineAfter(dump, end);
    out_.append(begin, dump);  // the empty lines after the header
    while (dump < end) dump = rewriteDump(dump, end);
}

const char* RenumberingVcdFile::rewriteDump(const char* timeLine, const char* end) {
    const char* line = lineAfter(timeLine, end);
    out_.append(timeLine, line);
    while (line < end && *line != '#') {
        const char* const next = lineAfter(line, end);
        // A dump's last line may lack a line feed; then its identifier runs to end.
        const char* const identifierEnd = next[-1] == '\n' ? next - 1 : next;
        // A bit's identifier follows its digit; a vector's follows the space after its digits.
        const char* identifier = line + 1;
        // "b1010 %" has its identifier after its last space; "1#" has it from the second character
        // on.
        if (*line == 'b') {
            identifier = identifierEnd;
            while (identifier > line && identifier[-1] != ' ') --identifier;
        }
        const uint32_t code = boardCode_[vcdCode(identifier, identifierEnd)];
        // Only a pointer into the text is kept, used before this call returns; a code repeated in
        // one dump keeps its last line.
        values_[code] = {line, uint32_t(identifier - line)};
        present_[code / 64] |= uint64_t(1) << (code % 64);
        line = next;
    }
    // codes &= codes - 1 clears the lowest set bit, so codes come out ascending; zeroing each word
    // leaves present_ empty for the next dump.
    for (size_t word = 0; word < present_.size(); ++word) {
        for (uint64_t codes = present_[word]; codes != 0; codes &= codes - 1) {
            const size_t code = word * 64 + size_t(std::countr_zero(codes));
            out_.append(values_[code].text, values_[code].length);
            out_.append(lineEnd_[code].text, lineEnd_[code].length);
        }
        present_[word] = 0;
    }
    return line;
}

void RenumberingVcdFile::writeOut() {
    const char* text = out_.data();
    size_t left = out_.size();
    while (left > 0) {
        // Cleared so the error read below belongs to this write.
        errno = 0;
        const ssize_t written = VerilatedVcdFile::write(text, ssize_t(left));
        if (written > 0) {
            text += written;
            left -= size_t(written);
        } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
            const std::string message = std::string("Writing the waveform failed: ") + std::strerror(errno);
            VL_FATAL_MT("", 0, "", message.c_str());
            break;
        }
    }
    out_.clear();
}
