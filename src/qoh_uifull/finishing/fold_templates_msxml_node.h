#pragma once
// The fold programs of the controller's finisher document, read through the "Msxml2.DOMDocument" object.
// Built over one answer text, used for one ReadTemplates and destroyed. The calling thread's COM
// initialisation is held only while ReadTemplates runs; nothing outside the text is ever opened.

#include <string>
#include <string_view>

#include "finishing/fold_templates.h"
#include "xml/msxml2.h"

class CFoldTemplatesMSXMLNode final : public IFoldTemplatesNode {
 public:
  explicit CFoldTemplatesMSXMLNode(std::u16string_view text);
  ~CFoldTemplatesMSXMLNode() override;
  CFoldTemplatesMSXMLNode(const CFoldTemplatesMSXMLNode&) = delete;
  CFoldTemplatesMSXMLNode& operator=(const CFoldTemplatesMSXMLNode&) = delete;

  // The programs of the first "foldPrograms" element; a text that is not XML, or holds no program, leaves
  // `templates` as it was.
  void ReadTemplates(IFoldTemplates* templates) override;

  // Codes of the document's words; `other` for any other text.
  static int FoldOperationFromText(std::u16string_view text, int other);
  static int FoldMethodFromText(std::u16string_view text, int other);
  static int FoldOptionFromText(std::u16string_view text, int other);

 private:
  int InitParser();
  void ReleaseParser();
  static IXMLDOMNodePtr FindFoldPrograms(const IXMLDOMNodePtr& node);
  void ReadFoldPrograms(IFoldTemplates* templates);
  void ReadFoldProgram(const IXMLDOMNodePtr& program, IFoldTemplate* foldTemplate) const;
  void ReadFoldProgramDirectives(const IXMLDOMNodePtr& directives, IFoldTemplate* foldTemplate) const;

  _bstr_t text_;
  IXMLDOMDocumentPtr document_;
  // Whether InitParser's CoInitialize counted, so that ReleaseParser gives exactly that one back.
  bool comInitialized_ = false;
  // Whether trace lines are made, asked once per read.
  bool tracing_ = false;
};
