// submission_form.cpp -- the parts of a submission's form checked as they come.
#include "server/submission_form.h"

namespace vexmoor::scores {

// Only the piece at offset 0 picks the target through field_; later pieces follow it whatever
// their field says, so a part's pieces must come in order.
bool SubmissionForm::take(std::string_view field, std::uint64_t offset, std::string_view data)
{
    if (refused_.status != 0) return false;
    if (offset == 0) {
        const bool is_name = field == "name";
        bool& seen = is_name ? seen_name_ : seen_replay_;
        if (++parts_ > MAX_FORM_PARTS || (!is_name && field != "replay") || seen) {
            refused_ = {400, "the form holds other fields than one \"name\" and one \"replay\""};
            return false;
        }
        seen = true;
        field_ = is_name ? &name_ : &replay_;
    }
    if (!field_) return false;
    // Checked before appending, so name_ never outgrows the limit: 250 bytes held plus 6 pass,
    // plus 7 are refused.
    if (field_ == &name_ && name_.size() + data.size() > MAX_NAME_BYTES) {
        refused_ = {400, "the name is far too long"};
        return false;
    }
    if (field_ == &replay_) {
        // The flag has to stick: emptying replay_ resets its size to 0, and a later small piece
        // would otherwise be kept as a recording.
        too_large_ = too_large_ || replay_.size() + data.size() > max_replay_;
        if (too_large_) {
            std::string().swap(replay_);  // read on without keeping it
            return true;
        }
    }
    field_->append(data);
    return true;
}

FormVerdict SubmissionForm::finish() const
{
    // Asked before refused_, so a bad part after an oversized recording still gives 413.
    if (too_large_)
        return {413, "the submission is too large: a recording may have at most " + std::to_string(max_replay_) + " bytes"};
    if (refused_.status != 0) return refused_;
    if (damaged_) return {400, "the form could not be read (a damaged multipart body)"};
    if (!seen_name_) return {400, "the form has no field \"name\""};
    if (!seen_replay_) return {400, "the form has no field \"replay\" (the .vxr file)"};
    return {};
}

}  // namespace vexmoor::scores
