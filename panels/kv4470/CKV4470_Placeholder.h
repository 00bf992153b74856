#pragma once
// Stands in for a KV4470 page that is not built yet: the page background and the tab's
// caption. Created and closed like every page.

#include "panels/common/CPanelPage.h"

class CKV4470_Placeholder : public CPanelPage {
    Q_OBJECT
public:
    CKV4470_Placeholder(const char* caption, QWidget* parent = nullptr, ControlPanelState* state = nullptr);
    ~CKV4470_Placeholder() override;

    QString caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};
