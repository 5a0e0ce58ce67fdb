// credits_scanner.cpp -- builds the credit list once at start-up (contributors file, source tree, the two
// orderings) and frees it at shutdown.
// Built on the Allegro 4 game library.
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "shell/shell.h"
#include "title/credits_reader.h"
#include "title/credits_scanner.h"
#include "title/credits_walk.h"
#include "title/title_screen.h"

namespace vexmoor {

Credit* credit_list = nullptr;

namespace {

constexpr char THANKS_FILE[] = "../docs/src/thanks._tx";
constexpr char TREE_ROOT[] = "..";

// Puts name in place of the executable's file name; false when the result would not fit.
bool beside_executable(char* out, const char* name)
{
    char executable[PATH_BUFFER_SIZE];
    get_executable_name(executable, sizeof executable);
    const std::size_t folder_length = get_filename(executable) - executable;
    if (folder_length + std::strlen(name) >= PATH_BUFFER_SIZE) return false;
    replace_filename(out, executable, name, PATH_BUFFER_SIZE);
    return true;
}

// One bubble-sort pass over a singly linked list by relinking: every neighbouring pair (a, b) whose key
// is positive is swapped. Returns whether anything moved.
template <typename Node, typename Key>
bool bubble_pass(Node** head, Key key)
{
    bool swapped = false;
    for (Node** link = head; *link && (*link)->next; link = &(*link)->next) {
        Node* a = *link;
        Node* b = a->next;
        if (key(a, b) > 0) {
            a->next = b->next;
            b->next = a;
            *link = b;
            swapped = true;
        }
    }
    return swapped;
}

// Passes until one moves nothing, or a quit request: the passes grow with the square of a list as long as
// the contributors file makes it. Every pass leaves a whole list.
template <typename Node, typename Key>
void bubble_sort(Node** head, Key key)
{
    while (!close_requested && bubble_pass(head, key)) {
    }
}

}  // namespace

int count_credit_files(const Credit* credit)
{
    int count = 0;
    for (const CreditFile* file = credit->files; file; file = file->next) count++;
    return count;
}

void sort_credits()
{
    bubble_sort(&credit_list, [](const Credit* a, const Credit* b) {
        const int more_files = count_credit_files(b) - count_credit_files(a);
        return more_files != 0 ? more_files : ustricmp(a->name, b->name);
    });
}

void sort_credit_files(CreditFile** files)
{
    bubble_sort(files, [](const CreditFile* a, const CreditFile* b) { return ustricmp(a->path, b->path); });
}

void scan_credits_in(const char* root, const char* thanks_path)
{
    if (!read_thanks_file(thanks_path)) return;
    walk_source_tree(root);
    sort_credits();
    for (Credit* credit = credit_list; credit; credit = credit->next) sort_credit_files(&credit->files);
}

bool credits_tree_root(const char* top, char* root)
{
    const std::size_t top_length = std::strlen(top);
    if (top_length + 1 >= PATH_BUFFER_SIZE) return false;
    std::strcpy(root, top);
    char docs[PATH_BUFFER_SIZE];
    if (top_length + std::strlen("/docs") >= PATH_BUFFER_SIZE) return true;
    std::strcpy(docs, top);
    put_backslash(docs);
    std::strcat(docs, "docs");
    struct stat info;
    if (lstat(docs, &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    char target[PATH_MAX];
    if (!realpath(docs, target)) return true;  // a dangling link: no contributors file either
    char* last_separator = std::strrchr(target, '/');
    if (!last_separator) return true;
    const std::size_t length = last_separator == target ? 1 : std::size_t(last_separator - target);
    if (length >= PATH_BUFFER_SIZE) return false;
    std::memcpy(root, target, length);
    root[length] = '\0';
    return true;
}

void scan_credits()
{
    char thanks_path[PATH_BUFFER_SIZE];
    char top[PATH_BUFFER_SIZE];
    char root[PATH_BUFFER_SIZE];
    if (!beside_executable(thanks_path, THANKS_FILE) || !beside_executable(top, TREE_ROOT)) return;
    if (!credits_tree_root(top, root)) return;
    scan_credits_in(root, thanks_path);
}

void free_credits()
{
    while (Credit* credit = credit_list) {
        credit_list = credit->next;
        std::free(credit->name);
        std::free(credit->description);
        while (CreditFile* file = credit->files) {
            credit->files = file->next;
            std::free(file->path);
            std::free(file);
        }
        std::free(credit);
    }
}

}  // namespace vexmoor
