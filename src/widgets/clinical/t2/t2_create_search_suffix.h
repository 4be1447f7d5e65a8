#pragma once
// The suffix of a template-2 search capsule while it holds text: a blue "Create" button that
// adds the typed text as a new custom item, and a grey cross that empties the field.

#include <QWidget>

#include <functional>

class QToolButton;

namespace orvanta {

class T2CreateSearchSuffix : public QWidget
{
    Q_OBJECT
public:
    T2CreateSearchSuffix(std::function<void()> onCreate, std::function<void()> onClear, QWidget *parent = nullptr);

    QToolButton *createButton() const { return _create; }
    QToolButton *clearButton() const { return _clear; }

private:
    QToolButton *_create;
    QToolButton *_clear;
};

} // namespace orvanta
