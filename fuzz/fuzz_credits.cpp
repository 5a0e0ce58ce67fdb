// fuzz_credits.cpp -- arbitrary bytes as the contributors file and as a source file searched for the
// names it lists: reading, searching, sorting and freeing the credits must never crash.
#include "fuzz/fuzz_support.h"
#include "title/credits_reader.h"
#include "title/credits_scanner.h"
#include "title/credits_walk.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::start_library_in_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    fuzz::write_file("thanks._tx", bytes, size);
    if (!vexmoor::read_thanks_file("thanks._tx")) std::abort();
    vexmoor::search_source_file("thanks._tx", "thanks._tx");
    vexmoor::sort_credits();
    for (const vexmoor::Credit* credit = vexmoor::credit_list; credit; credit = credit->next) {
        if (!credit->name) std::abort();
        for (const vexmoor::CreditFile* file = credit->files; file; file = file->next) {
            if (!file->path) std::abort();
        }
    }
    vexmoor::free_credits();
    if (vexmoor::credit_list) std::abort();
    return 0;
}
