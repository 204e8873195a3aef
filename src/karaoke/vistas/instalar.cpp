#include "karaoke/vistas/instalar.h"

#include "base/programa.h"
#include "karaoke/modokaraoke.h"
#include "settings/vistas/vecinosajustes.h"

namespace partes::pantallasKaraoke {

namespace {

class ModoDeAjustes final : public ModoKaraokeAjustes
{
public:
    explicit ModoDeAjustes(ModoKaraoke& m) : m_m(m) {}
    bool activo() const override { return m_m.activo(); }
    void setActivo(bool activo) override { m_m.setActivo(activo); }

private:
    ModoKaraoke& m_m;
};

class VozDeAjustes final : public VozAjustes
{
public:
    explicit VozDeAjustes(ModoKaraoke& m) : m_m(m) {}
    QString nombreVoz() const override { return ModoKaraoke::nombreVoz(); }
    // A try-out: a turn's call waiting to end keeps its continuation.
    void decir(const QString& texto) override { m_m.decir(texto); }

private:
    ModoKaraoke& m_m;
};

} // namespace

void instalar(Programa& programa)
{
    ModoKaraoke& modo = Programa::de<ModoKaraoke>();
    VecinosAjustes& ajustes = Programa::de<VecinosAjustes>();
    ajustes.karaoke.conectar(&programa.crear<ModoDeAjustes>(modo));
    ajustes.voz.conectar(&programa.crear<VozDeAjustes>(modo));
}

} // namespace partes::pantallasKaraoke
