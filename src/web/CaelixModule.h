// The web module of the CGI program: start-up of the chart services for the web front end,
// the action table, the root page and the chart image.
#pragma once
#include <string>
#include <vector>

#include "platform/Cgi.h"
#include "platform/Components.h"

// The address the root page's image links to.
extern const char* const kRootPageLinkAddress;

// File name of the running executable, without its folder; empty until the module is built.
extern std::string ModuleName;

class TWebModule1 : public host::TComponent {
 public:
  explicit TWebModule1(host::TComponent* owner = nullptr);

  // Dispatch order: the root page, the chart image, and an action without handler.
  const std::vector<host::CgiAction>& Actions() const { return actions_; }

  void WebModule1WebActionItem1Action(host::CgiRequest& request, host::CgiResponse& response, bool& handled);
  void WebModule1GetImageAction(host::CgiRequest& request, host::CgiResponse& response, bool& handled);
  void TestPrintWheel(host::CgiRequest* request, host::CgiResponse* response, bool saveCopy);

  // Page-producer tag handler: "MODULENAME" (exact) becomes ModuleName.
  void RootHTMLTag(const std::string& tagString, std::string& replaceText) const;
  // Field-text handler that no page uses.
  void BioLifeNotesGetText(const host::CgiRequest& request, std::string& text) const;

  // The query field 'name', or "" when the query has none.
  static std::string GetQueryField(const std::string& name, const host::CgiRequest& request);

 private:
  std::vector<host::CgiAction> actions_;
};

// The one module of the process, set by main.
extern TWebModule1* WebModule1;

// Image sides are kept within these bounds.
constexpr int kMinImageSide = 100;
constexpr int kMaxImageSide = 8192;
int ClampImageSide(int side);

// Writes a stage's fixed diagnostic text to stderr, never into the response.
void WebDiagnostic(const char* text);
// The same from inside the stage's handler: when a query or form field stopped the stage, the
// line goes on after the fixed text to name the field, its value and what is wrong with it.
void WebStageFailure(const char* text);
