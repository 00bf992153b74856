#pragma once
// Stands in for a KV6581 page that is not built yet (output, overlays, function): the page
// background with the page's name. It is created and destroyed like the real pages.

#include "panels/common/CPanelPage.h"

class CKV6581_PendingPage : public CPanelPage {
    Q_OBJECT
public:
    CKV6581_PendingPage(const char* title, QWidget* parent = nullptr, ControlPanelState* state = nullptr);
    ~CKV6581_PendingPage() override;

    QString title() const { return title_; }

private:
    QString title_;
};
