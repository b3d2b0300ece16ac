#pragma once
// What the generator's preview rows need of the window that shows them: a grid filled line by
// line, a message list pointing into it, and a modal confirmation. The window library registers
// its factory at load; without one (headless) the lines are kept in a TPreviewLines.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TConfigGeneration;

enum TErrorLevel : uint8_t {
    elWarning = 0,
    elRemark = 1,
    elError = 2
};

class IPreviewWindow {
public:
    virtual ~IPreviewWindow() = default;
    virtual void SetCaption(const String& caption) = 0;
    virtual void SetButtonCaptions(const String& confirm, const String& cancel) = 0;
    virtual void HideConfirmButton() = 0;
    virtual void SetWarningLabel(const String& text) = 0;
    virtual void SetGenerateConfig(const TConfigGeneration* config) = 0;
    virtual void SetFilename(const String& fileName) = 0;
    virtual void SetHeader(const QStringList& items) = 0;
    virtual void AddItems(const QStringList& items, bool mark) = 0;
    // row: the input row, -1 for none.
    virtual void ShowError(int row, const String& msg, TErrorLevel level) = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void UpdateSize() = 0;
    virtual bool IsVisible() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Close() = 0;
    // True when the user confirmed.
    virtual bool ShowModal() = 0;
};

using TPreviewWindowFactory = std::function<std::unique_ptr<IPreviewWindow>()>;
void SetPreviewWindowFactory(TPreviewWindowFactory factory);
// The registered window, else a TPreviewLines.
std::unique_ptr<IPreviewWindow> CreatePreviewWindow();

// The lines and messages without a screen: what a silent or headless run shows nobody. It is
// never confirmed.
class TPreviewLines : public IPreviewWindow {
public:
    struct TMessage {
        int Row;
        String Msg;
        TErrorLevel Level;
    };
    struct TLine {
        QStringList Items;
        bool Marked;
    };

    void SetCaption(const String& caption) override { Caption = caption; }
    void SetButtonCaptions(const String& confirm, const String& cancel) override
    {
        ConfirmCaption = confirm;
        CancelCaption = cancel;
    }
    void HideConfirmButton() override { ConfirmHidden = true; }
    void SetWarningLabel(const String& text) override { WarningLabel = text; }
    void SetGenerateConfig(const TConfigGeneration*) override {}
    void SetFilename(const String& fileName) override { Filename = fileName; }
    void SetHeader(const QStringList& items) override { Header = items; }
    void AddItems(const QStringList& items, bool mark) override { Lines.push_back({items, mark}); }
    void ShowError(int row, const String& msg, TErrorLevel level) override
    {
        Messages.push_back({row, msg, level});
    }
    void BeginUpdate() override {}
    void EndUpdate() override {}
    void UpdateSize() override {}
    bool IsVisible() const override { return Visible; }
    void Show() override { Visible = true; }
    void Hide() override { Visible = false; }
    void Close() override { Visible = false; }
    bool ShowModal() override { return false; }

    String Caption, ConfirmCaption, CancelCaption, WarningLabel, Filename;
    bool ConfirmHidden = false;
    bool Visible = false;
    QStringList Header;
    std::vector<TLine> Lines;
    std::vector<TMessage> Messages;
};
