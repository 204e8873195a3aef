#pragma once

#include <QWidget>

class AreaDJs;
class Navegacion;
class QVBoxLayout;

// The home page's shelf of the DJs the member follows: a way to the DJ area, their next nights and
// their new or updated playlists. It takes no room while the feed holds neither.
class EstanteDJsQueSigo : public QWidget
{
    Q_OBJECT
public:
    // Nights shown at most.
    static constexpr int kNoches = 4;

    EstanteDJsQueSigo(AreaDJs& a, Navegacion& nav, QWidget* parent = nullptr);
    explicit EstanteDJsQueSigo(QWidget* parent = nullptr);

private:
    void pintar();

    AreaDJs& m_a;
    Navegacion& m_nav;
    QVBoxLayout* m_capa;
};
