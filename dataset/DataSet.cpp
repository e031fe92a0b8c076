/*
 * Keeps the open state, the fields and the record position of a data set, while a derived class
 * supplies the records through the Internal methods. Open and Close change the state and reset the
 * position before they tell the attached sources. The moves likewise settle the Bof and Eof flags
 * before MoveTo announces the new record, so a source handling the event sees flags and index in
 * agreement.
 */
#include "dataset/DataSet.h"

#include <exception>

#include "core/AsciiCase.h"
#include "core/Exceptions.h"
#include "dataset/DataSource.h"

TDataSet::TDataSet(TComponent* owner) : TComponent(owner) {}

TDataSet::~TDataSet() {
  BeginDestroy();
  // The derived part is gone: InternalClose can no longer run, only the
  // base's own state is dropped.
  state_ = dsInactive;
  ClearFields();
  // This asks RecordCount, which would call a pure virtual function here if the state were still
  // active.
  ResetPosition();
}

void TDataSet::DetachClients() {
  sources_.TakeAll().ForEach([this](TDataSource* source) { source->DataSetRemoved(this); });
}

void TDataSet::Open() {
  if (Active()) return;
  try {
    InternalOpen();
  } catch (...) {
    ClearFields();
    ResetPosition();
    throw;
  }
  // Must come before ResetPosition: RecordCount is 0 while inactive, so Eof would be set even with
  // records present.
  state_ = dsBrowse;
  ResetPosition();
  SendEvent(TDataEvent::Opened);
}

void TDataSet::Close() {
  if (!Active()) return;
  // Set first, so a nested Close returns at once and RecordCount no longer asks the derived class
  // about values being dropped.
  state_ = dsInactive;
  std::exception_ptr error;
  try {
    InternalClose();
  } catch (...) {
    error = std::current_exception();  // the fields still go: their values may be gone
  }
  ClearFields();
  ResetPosition();
  SendEvent(TDataEvent::Closed);
  // Held back until here so that the sources hear Closed even when InternalClose throws.
  if (error) std::rethrow_exception(error);
}

TField* TDataSet::FindField(const std::string& name) const {
  for (const auto& field : fields_)
    if (SameTextAscii(field->FieldName(), name)) return field.get();
  return nullptr;
}

TField* TDataSet::FieldByName(const std::string& name) const {
  TField* field = FindField(name);
  if (field == nullptr) throw EDatabaseError(Name() + " : Field \"" + name + "\" not found.");
  return field;
}

int64_t TDataSet::RecordCount() const {
  return Active() ? InternalRecordCount() : 0;
}

void TDataSet::ResetPosition() {
  current_ = 0;
  bof_ = true;
  eof_ = RecordCount() == 0;
}

void TDataSet::MoveTo(int64_t index) {
  // The flags may have changed all the same: Next on the last record sets Eof but sends no
  // Scrolled.
  if (index == current_) return;
  current_ = index;
  SendEvent(TDataEvent::Scrolled);
}

void TDataSet::First() {
  if (!Active()) return;
  bof_ = true;
  eof_ = RecordCount() == 0;
  MoveTo(0);
}

void TDataSet::Last() {
  if (!Active()) return;
  const int64_t count = RecordCount();
  eof_ = true;
  bof_ = count == 0;
  MoveTo(count > 0 ? count - 1 : 0);
}

int64_t TDataSet::MoveBy(int64_t distance) {
  if (!Active() || distance == 0) return 0;
  if ((distance > 0 && eof_) || (distance < 0 && bof_)) return 0;
  const int64_t count = RecordCount();
  if (count == 0) {
    bof_ = eof_ = true;
    return 0;
  }
  // Compared without forming current_ + distance, which may overflow.
  int64_t target;
  if (distance > 0) {
    // With 10 records and current_ at 7, a distance of 5 exceeds the 2 left, so the target is 9,
    // the result 2 and Eof is set. A distance of 2 also lands on 9 but leaves Eof clear until the
    // next forward move.
    target = distance > count - 1 - current_ ? count - 1 : current_ + distance;
  } else {
    target = distance < -current_ ? 0 : current_ + distance;
  }
  const int64_t moved = target - current_;
  bof_ = distance < 0 && moved != distance;
  eof_ = distance > 0 && moved != distance;
  MoveTo(target);
  return moved;
}

void TDataSet::CheckCanModify() {
  if (!CanModify()) throw EDatabaseError(Name() + " : Dataset is read-only.");
}

void TDataSet::Edit() {
  CheckCanModify();
}
void TDataSet::Insert() {
  CheckCanModify();
}
void TDataSet::Append() {
  CheckCanModify();
}
void TDataSet::Delete() {
  CheckCanModify();
}

void TDataSet::AttachDataSource(TDataSource* source) {
  sources_.Add(source);
}

void TDataSet::DetachDataSource(TDataSource* source) {
  sources_.Remove(source);
}

TField& TDataSet::AddField(std::string name, TFieldType type) {
  auto field = std::make_unique<TField>(this, std::move(name), type);
  field->SetIndex(static_cast<int>(fields_.size()));
  fields_.push_back(std::move(field));
  return *fields_.back();
}

void TDataSet::ClearFields() {
  fields_.clear();
}

void TDataSet::SendEvent(TDataEvent event) {
  // A source may detach (or be freed) while an earlier one handles the event.
  sources_.ForEach([event](TDataSource* source) { source->DataSetEvent(event); });
}
