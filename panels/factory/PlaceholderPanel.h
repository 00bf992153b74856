#pragma once
// Stands in for a model panel that is not built yet: the page background and the model name.

#include <QWidget>

class CPlaceholderPanel : public QWidget {
    Q_OBJECT
public:
    CPlaceholderPanel(const QString& model, QWidget* parent);
    QString model() const { return model_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString model_;
};
