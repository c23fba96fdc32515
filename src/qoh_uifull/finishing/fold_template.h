#pragma once
// One fold program of the integrated folder: a name and six settings as the printer's controller keeps them
// (codes, and lengths in hundredths of a millimetre). The interface's slot order is fixed; the getters and
// setters store and answer values unchecked.

#include <string>

inline constexpr int kFoldUnset = 9999;

class IFoldTemplate {
 public:
  virtual ~IFoldTemplate() = default;
  virtual std::u16string GetName() const = 0;
  virtual int GetFoldOperation() const = 0;
  virtual int GetFoldMethod() const = 0;
  virtual int GetFoldPackageWidth() const = 0;
  virtual int GetFoldPackageHeight() const = 0;
  virtual int GetFoldOption() const = 0;
  virtual int GetFoldBindingStripWidth() const = 0;
  // The document's word for the stored code, "Default" for 9999, empty for a code without a word.
  virtual std::u16string GetFoldOperationText() const = 0;
  virtual std::u16string GetFoldMethodText() const = 0;
  virtual std::u16string GetFoldOptionText() const = 0;
  virtual void SetName(const std::u16string& name) = 0;
  virtual void SetFoldOperation(int value) = 0;
  virtual void SetFoldMethod(int value) = 0;
  virtual void SetFoldPackageWidth(int value) = 0;
  virtual void SetFoldPackageHeight(int value) = 0;
  virtual void SetFoldOption(int value) = 0;
  virtual void SetFoldBindingStripWidth(int value) = 0;
};

class CFoldTemplate final : public IFoldTemplate {
 public:
  CFoldTemplate() = default;
  // The new-template values, then every field of `source` when there is one.
  explicit CFoldTemplate(const IFoldTemplate* source);
  CFoldTemplate(const CFoldTemplate& other) = default;
  CFoldTemplate& operator=(const IFoldTemplate& source);
  CFoldTemplate& operator=(const CFoldTemplate& source);

  std::u16string GetName() const override { return name_; }
  int GetFoldOperation() const override { return foldOperation_; }
  int GetFoldMethod() const override { return foldMethod_; }
  int GetFoldPackageWidth() const override { return foldPackageWidth_; }
  int GetFoldPackageHeight() const override { return foldPackageHeight_; }
  int GetFoldOption() const override { return foldOption_; }
  int GetFoldBindingStripWidth() const override { return foldBindingStripWidth_; }
  std::u16string GetFoldOperationText() const override;
  std::u16string GetFoldMethodText() const override;
  std::u16string GetFoldOptionText() const override;
  void SetName(const std::u16string& name) override { name_ = name; }
  void SetFoldOperation(int value) override { foldOperation_ = value; }
  void SetFoldMethod(int value) override { foldMethod_ = value; }
  void SetFoldPackageWidth(int value) override { foldPackageWidth_ = value; }
  void SetFoldPackageHeight(int value) override { foldPackageHeight_ = value; }
  void SetFoldOption(int value) override { foldOption_ = value; }
  void SetFoldBindingStripWidth(int value) override { foldBindingStripWidth_ = value; }

 private:
  std::u16string name_;
  int foldOperation_ = kFoldUnset;
  int foldMethod_ = kFoldUnset;
  int foldPackageWidth_ = 2100;
  int foldPackageHeight_ = 29700;
  int foldOption_ = kFoldUnset;
  int foldBindingStripWidth_ = 2000;
};

// Templates the caller owns and deletes through the virtual destructor (or DeleteFoldTemplate).
IFoldTemplate* CreateFoldTemplate();
IFoldTemplate* CloneFoldTemplate(const IFoldTemplate* source);
// Null is ignored.
void DeleteFoldTemplate(IFoldTemplate* foldTemplate);
