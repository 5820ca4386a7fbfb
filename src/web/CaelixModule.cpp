/*
 * Starts the web program's module and routes its image request. The constructor fills the action
 * table, records the executable's name, then prepares the shared settings and the ephemeris path
 * that later chart calculations rely on. The image action hands over to TestPrintWheel, and
 * failures caught here end as diagnostic lines instead of reaching the caller.
 */
#include "web/CaelixModule.h"

#include <exception>

#include "calc/Cobjects.h"
#include "core/Chartsettings.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

const char* const kRootPageLinkAddress = "https://orvana.example/";
std::string ModuleName;
TWebModule1* WebModule1 = nullptr;

void WebDiagnostic(const char* text) { host::Diagnostic(text); }

void WebStageFailure(const char* text) {
  std::string field;
  // Outside a handler there is no current exception, so only the fixed text is written. Rethrowing
  // is the way to learn the type; the catch-all keeps other exceptions inside.
  if (std::exception_ptr failure = std::current_exception()) {
    try {
      std::rethrow_exception(failure);
    } catch (const host::ConvertError& e) {
      if (!e.Field.empty())
        field = "- field " + host::LogText(e.Field, 32) + " = \"" + host::LogText(e.Value) + "\": " + e.Reason;
    } catch (...) {
    }
  }
  if (field.empty()) {
    WebDiagnostic(text);
    return;
  }
  // One line: the fixed text without its line end, then the field.
  std::string line = text;
  if (!line.empty() && line.back() == '\n') line.pop_back();
  host::Diagnostic(line + field);
}

TWebModule1::TWebModule1(host::TComponent* owner) : host::TComponent(owner) {
  // The handlers capture this, so the table is usable only as long as the module lives.
  actions_ = {
      {"RootActionItem", "",
       [this](host::CgiRequest& rq, host::CgiResponse& rs, bool& h) { WebModule1WebActionItem1Action(rq, rs, h); }},
      {"GetImage", "/getimage",
       [this](host::CgiRequest& rq, host::CgiResponse& rs, bool& h) { WebModule1GetImageAction(rq, rs, h); }},
      {"GetChartXML", "", nullptr},
  };
  try {
    ModuleName = host::ExeName();
  } catch (...) {
    WebDiagnostic("TWebModule1::TWebModule1() 1.010: unexpected error ");
  }
  // Guarded apart from the name above, so either step can fail without stopping the other. The
  // folder and the shared-object flag are set before swephSetPath is called.
  try {
    TChartSettings* cs = theCS();
    cs->SkipFolderCreation = 1;
    cs->ShowErrorBoxes = 0;
    TChartObjects::AstroSwissEphemPath = host::ExeDir() + "Ephe/";
    TChartObjects::UseGlobalSwissEphemObject = true;
    TChartObjects::swephSetPath();
    cs->CGIApp_InitGlyphConfig();
  } catch (...) {
    WebDiagnostic("TWebModule1::TWebModule1() 1.090: unexpected error ");
  }
}

void TWebModule1::RootHTMLTag(const std::string& tagString, std::string& replaceText) const {
  // For any other tag replaceText stays as the caller left it.
  if (tagString == "MODULENAME") replaceText = ModuleName;
}

void TWebModule1::BioLifeNotesGetText(const host::CgiRequest& request, std::string& text) const {
  text = "<br>\nTitle: " + request.Title + "<br>\nFrom: " + request.From + "<br>\nURL: " + request.URL +
         "<br>\nField::firstname: " + request.HeaderField("firstname") + "<br>\n<br>\n";
}

std::string TWebModule1::GetQueryField(const std::string& name, const host::CgiRequest& request) {
  return request.QueryFields.Value(name);
}

void TWebModule1::WebModule1GetImageAction(host::CgiRequest& request, host::CgiResponse& response, bool&) {
  try {
    // With false, no test.gif copy is written beside the response.
    TestPrintWheel(&request, &response, false);
  } catch (...) {
    WebDiagnostic("TWebModule1::WebModule1GetImageAction() 1.100: unexpected error ");
  }
}
