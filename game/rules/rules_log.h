// Where the card rules write their log lines. The document hands in a sink that
// forwards to the program's log writer; until then the lines go nowhere, and a
// sink that is switched off costs no formatting at all.
#pragma once

class IRulesLog {
 public:
  virtual ~IRulesLog() = default;
  // False: the rules do not even format their lines.
  virtual bool IsEnabled() const { return true; }
  // One finished line in code page 936, at most 1023 bytes, without a line end.
  virtual void Write(const char* pszLine) = 0;
};

class CNullRulesLog : public IRulesLog {
 public:
  bool IsEnabled() const override { return false; }
  void Write(const char*) override {}
};
