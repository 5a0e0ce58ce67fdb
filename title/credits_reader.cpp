// credits_reader.cpp -- reads the contributors file into the credit list: name lines, their descriptions,
// and the line reader shared with the source-file search.
// Built on the Allegro 4 game library.
#include <cstdlib>
#include <cstring>

#include "shell/shell.h"
#include "title/credits_reader.h"
#include "title/credits_scanner.h"
#include "title/title_screen.h"

namespace vexmoor {

namespace {

constexpr char NAME_MARKER[] = " (<email>";
constexpr std::size_t NAME_MARKER_LENGTH = sizeof NAME_MARKER - 1;

// Replaces every occurrence of from (three characters) by the single character to, closing up the rest.
void replace_entity(char* line, const char* from, char to)
{
    char* write = line;
    for (const char* read = line; *read;) {
        if (std::strncmp(read, from, 3) == 0) {
            *write++ = to;
            read += 3;
        } else {
            *write++ = *read++;
        }
    }
    *write = '\0';
}

char* skip_blanks(char* text)
{
    while (*text && uisspace(static_cast<unsigned char>(*text))) text++;
    return text;
}

void cut_trailing_blanks(char* text)
{
    std::size_t length = std::strlen(text);
    while (length > 0 && uisspace(static_cast<unsigned char>(text[length - 1]))) text[--length] = '\0';
}

// The length of the name when text is a name line: the first white space followed by "(" is the
// marker " (<email>". Returns -1 otherwise.
int name_length(const char* text)
{
    for (const char* p = text; p[0] && p[1]; p++) {
        if (uisspace(static_cast<unsigned char>(p[0])) && p[1] == '(') {
            if (std::strncmp(p, NAME_MARKER, NAME_MARKER_LENGTH) == 0) return static_cast<int>(p - text);
            return -1;
        }
    }
    return -1;
}

Credit* add_credit(const char* name, int length)
{
    auto* credit = static_cast<Credit*>(std::malloc(sizeof(Credit)));
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (!credit || !copy) {
        std::free(credit);
        std::free(copy);
        return nullptr;
    }
    std::memcpy(copy, name, length);
    copy[length] = '\0';
    *credit = Credit{copy, nullptr, nullptr, credit_list};
    credit_list = credit;
    return credit;
}

void append_description(Credit* credit, const char* text)
{
    const std::size_t old_length = credit->description ? std::strlen(credit->description) : 0;
    const std::size_t separator = old_length > 0 ? 1 : 0;
    const std::size_t text_length = std::strlen(text);
    char* grown = static_cast<char*>(std::realloc(credit->description, old_length + separator + text_length + 1));
    if (!grown) return;
    if (separator) grown[old_length] = ' ';
    std::memcpy(grown + old_length + separator, text, text_length + 1);
    credit->description = grown;
}

}  // namespace

bool read_line(PACKFILE* file, char* buffer, bool* closes_comment)
{
    buffer[0] = '\0';
    int c = pack_getc(file);
    if (c == EOF || close_requested) return false;
    int kept = 0;
    int previous = 0;
    bool closed = false;
    for (; c != EOF && c != '\n' && c != '\r'; c = pack_getc(file)) {
        if (close_requested) {  // a line as long as the file cannot hold a quit up
            buffer[0] = '\0';
            return false;
        }
        if (previous == '*' && c == '/') closed = true;
        if (kept < LINE_READ_LIMIT - 1) buffer[kept++] = static_cast<char>(c);
        previous = c;
    }
    if (c == '\r') {
        const int next = pack_getc(file);
        if (next != '\n' && next != EOF) pack_ungetc(next, file);
    }
    buffer[kept] = '\0';
    if (closes_comment) *closes_comment = closed;
    return true;
}

void read_thanks_line(char* line, Credit** current)
{
    replace_entity(line, "&lt", '<');
    replace_entity(line, "&gt", '>');
    char* text = skip_blanks(line);
    const int length = name_length(text);
    if (length >= 0) {
        *current = add_credit(text, length);
    } else if (!*text) {
        *current = nullptr;
    } else if (*current) {
        cut_trailing_blanks(text);
        append_description(*current, text);
    }
}

bool read_thanks_file(const char* path)
{
    PACKFILE* file = pack_fopen(path, "r");
    if (!file) return false;
    char line[LINE_BUFFER_SIZE];
    Credit* current = nullptr;
    while (read_line(file, line, nullptr)) {
        if (ustricmp(line, "Thanks!") == 0) break;
        read_thanks_line(line, &current);
    }
    pack_fclose(file);
    return true;
}

}  // namespace vexmoor
