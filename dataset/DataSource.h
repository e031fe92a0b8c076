// Links a data set to data-aware controls: forwards the set's news to every
// control that registered a TDataLink.
#pragma once

#include <vector>

#include "core/Component.h"
#include "dataset/DataSet.h"

class TDataSource;

// Implemented by data-aware controls.
class TDataLink {
 public:
  virtual ~TDataLink() = default;
  virtual void DataEvent(TDataSource* source, TDataEvent event) = 0;
};

class TDataSource : public TComponent {
 public:
  explicit TDataSource(TComponent* owner) : TComponent(owner) {}
  ~TDataSource() override;

  const char* ClassName() const noexcept override { return "TDatasource"; }

  TDataSet* DataSet() const { return dataset_; }
  // Re-linking tells the controls Closed for the old set and Opened for the
  // new one when it is active.
  void SetDataSet(TDataSet* dataset);

  bool AutoEdit() const { return auto_edit_; }
  void SetAutoEdit(bool v) { auto_edit_ = v; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v) { enabled_ = v; }

  // A control's request to edit: with AutoEdit on and the set browsing it
  // reaches the set's Edit (which may throw).
  void Edit();

  void AddLink(TDataLink* link);
  void RemoveLink(TDataLink* link);

  // Called by the data set.
  void DataSetEvent(TDataEvent event);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TDataSet* dataset_ = nullptr;
  bool auto_edit_ = true;
  bool enabled_ = true;
  std::vector<TDataLink*> links_;
};
