// A data set of the model: open/close, a list of typed fields, record
// navigation over records held in memory, the read-only refusal, and the
// news it sends to the data sources linked to it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/ObserverList.h"
#include "dataset/Field.h"

class TDataSource;

enum TDataSetState { dsInactive, dsBrowse };

// What a data set tells its data sources and they tell their controls.
enum class TDataEvent {
  Opened,    // active now, fields and records ready
  Closed,    // inactive; fields are gone (also sent when the set goes away)
  Scrolled,  // the current record moved
  Changed,   // records or fields changed while open
};

class TDataSet : public TComponent {
 public:
  explicit TDataSet(TComponent* owner);
  // A derived class's destructor must call Close() itself, while the derived
  // part is whole: InternalClose cannot run from here. Every data source
  // hears once that the set went away (DataSetRemoved, which tells its
  // controls Closed): when the set's destruction begins, at delete or at a
  // derived destructor that calls BeginDestroy() first, else from here.
  ~TDataSet() override;

  const char* ClassName() const noexcept override { return "TDataSet"; }

  // Open runs InternalOpen; on failure the set stays inactive with no fields
  // and the error propagates. Opening an open set does nothing. On success
  // the first record is current (Bof set) and the sources get Opened.
  void Open();
  // Runs InternalClose, drops the fields and sends Closed; does nothing
  // while inactive. An error of InternalClose propagates after all that.
  void Close();
  bool Active() const { return state_ != dsInactive; }
  void SetActive(bool active) { active ? Open() : Close(); }
  TDataSetState State() const { return state_; }

  const std::vector<std::unique_ptr<TField>>& Fields() const { return fields_; }
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  TField* FindField(const std::string& name) const;    // case-insensitive
  TField* FieldByName(const std::string& name) const;  // EDatabaseError when missing

  // Constant-time questions (InternalRecordCount must be constant-time);
  // 0 records while inactive.
  int64_t RecordCount() const;
  // 0-based index of the current record, -1 when there is none.
  int64_t CurrentIndex() const { return Active() && RecordCount() > 0 ? current_ : -1; }
  bool Bof() const { return bof_; }
  bool Eof() const { return eof_; }

  // Moves stop at the first and last record; each sends Scrolled when the
  // current record changed. MoveBy returns the distance actually moved.
  // Bof is set by First and by a backward move cut short at the first
  // record; Eof by Last and by a forward move cut short at the last. A move
  // that goes its whole distance clears both, and a move towards a set flag
  // does nothing. An empty set keeps both set; an inactive set ignores moves.
  void First();
  void Last();
  void Next() { MoveBy(1); }
  int64_t MoveBy(int64_t distance);

  virtual bool CanModify() const { return false; }
  // Each fails with EDatabaseError "<Name> : Dataset is read-only." when
  // CanModify() is false, in any state, leaving the set as it was. The model
  // has no editing states: when CanModify() is true they do nothing.
  void Edit();
  void Insert();
  void Append();
  void Delete();

  // Data sources register themselves to receive the set's news (once each,
  // in the order attached).
  void AttachDataSource(TDataSource* source);
  void DetachDataSource(TDataSource* source);

 protected:
  // Fills the fields and values; throws on failure (Open then cleans up).
  virtual void InternalOpen() = 0;
  // Drops values; the base drops the fields afterwards.
  virtual void InternalClose() = 0;
  virtual int64_t InternalRecordCount() const = 0;

  // Appends a field (its Index is its position); bind it to its values.
  TField& AddField(std::string name, TFieldType type);
  void ClearFields();
  // Tells every attached source; a source detached meanwhile is skipped.
  void SendEvent(TDataEvent event);
  // The set goes away: each source hears DataSetRemoved.
  void DetachClients() override;

 private:
  void CheckCanModify();
  // First record current, Bof set, Eof set when there is no record.
  void ResetPosition();
  // Makes `index` current, sending Scrolled when that changes it.
  void MoveTo(int64_t index);

  TDataSetState state_ = dsInactive;
  std::vector<std::unique_ptr<TField>> fields_;
  int64_t current_ = 0;
  bool bof_ = true;
  bool eof_ = true;
  ObserverList<TDataSource> sources_;
};
