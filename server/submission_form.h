// submission_form.h -- the multipart form of a submission, taken part by part as the body arrives: one
// "name" (at most 256 bytes) and one "replay" (at most the recording limit), at most four parts. A form
// that turns out too large is read on without keeping it, so that the client reads the 413 rather than
// a reset connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vexmoor::scores {

constexpr std::size_t MAX_NAME_BYTES = 256;
constexpr int MAX_FORM_PARTS = 4;

struct FormVerdict {
    int status = 0;  // 0 when the form holds a name and a recording; otherwise 400 or 413
    std::string error;
};

class SubmissionForm {
public:
    explicit SubmissionForm(std::size_t max_replay) : max_replay_(max_replay) {}

    // One piece of a part's value, at offset within the part (0 starts a new part). False when the rest
    // of the body need not be read (the form is refused whatever follows).
    bool take(std::string_view field, std::uint64_t offset, std::string_view data);
    // The multipart body could not be read (a damaged form).
    void damaged() { damaged_ = true; }
    // The verdict once the body has ended.
    FormVerdict finish() const;

    const std::string& name() const { return name_; }
    const std::string& replay() const { return replay_; }
    std::string take_replay() { return std::move(replay_); }

private:
    std::size_t max_replay_;
    std::string name_, replay_;
    std::string* field_ = nullptr;
    int parts_ = 0;
    bool seen_name_ = false, seen_replay_ = false, too_large_ = false, damaged_ = false;
    FormVerdict refused_;
};

}  // namespace vexmoor::scores
