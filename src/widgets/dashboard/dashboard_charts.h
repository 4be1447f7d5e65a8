#pragma once
// The painted charts of the home page: the weekly bar chart and a donut with its slices'
// percentages. Both draw exactly the data they are given. Object names "weeklyBarChart" and
// "donutChart".

#include "widgets/dashboard/dashboard_overview.h"

#include <QStringList>
#include <QWidget>

#include <array>

namespace orvanta {

class WeeklyBarChart : public QWidget
{
public:
    WeeklyBarChart(const std::array<int, 7> &values, const QStringList &labels, QWidget *parent = nullptr);
    // The grid step (1, 2 or 5 times a power of ten, about five lines) and the top of the
    // value axis: the first multiple of the step above the largest value.
    static int axisStep(int largest);
    static int axisMax(int largest);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    std::array<int, 7> _values;
    QStringList _labels;
};

class DonutChart : public QWidget
{
public:
    explicit DonutChart(const QList<ChartDataItem> &slices, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QList<ChartDataItem> _slices;
};

} // namespace orvanta
