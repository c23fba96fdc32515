#pragma once
// The collection of fold programs the printer offers, and the source that fills one. The collection owns
// its array and every template in it; whatever goes in or out is copied.

#include "finishing/fold_template.h"

class IFoldTemplates {
 public:
  virtual ~IFoldTemplates() = default;
  // Replaces the collection by copies of `templates` (null entries become new templates); a null array or
  // a count below 1 changes nothing.
  virtual void SetTemplates(IFoldTemplate* const* templates, int count) = 0;
  // The collection's own array, valid until the next SetTemplates or its destruction; null when empty.
  virtual IFoldTemplate* const* GetTemplates() const = 0;
  virtual int GetCount() const = 0;
};

class CFoldTemplates final : public IFoldTemplates {
 public:
  CFoldTemplates() = default;
  CFoldTemplates(IFoldTemplate* const* templates, int count);
  explicit CFoldTemplates(const IFoldTemplates& source);
  CFoldTemplates(const CFoldTemplates& source);
  CFoldTemplates& operator=(const IFoldTemplates& source);
  CFoldTemplates& operator=(const CFoldTemplates& source);
  ~CFoldTemplates() override;

  void SetTemplates(IFoldTemplate* const* templates, int count) override;
  IFoldTemplate* const* GetTemplates() const override { return templates_; }
  int GetCount() const override { return count_; }

 private:
  void DeleteAll();

  IFoldTemplate** templates_ = nullptr;
  int count_ = 0;
};

class IFoldTemplatesNode {
 public:
  virtual ~IFoldTemplatesNode() = default;
  // Fills `templates`; a source that yields nothing leaves it as it was.
  virtual void ReadTemplates(IFoldTemplates* templates) = 0;
};

// Collections the caller owns.
IFoldTemplates* CreateFoldTemplates();
// Null is ignored.
void DeleteFoldTemplates(IFoldTemplates* templates);
// A new collection filled by `node`.
IFoldTemplates* ReadFoldTemplates(IFoldTemplatesNode* node);
