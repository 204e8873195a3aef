#include "karaoke/instalar.h"

#include "app/avisos.h"
#include "app/preferencias.h"
#include "base/programa.h"
#include "catalogue/catalogo.h"
#include "home/cola.h"
#include "karaoke/karaokecomun.h"
#include "karaoke/modokaraoke.h"
#include "karaoke/vecinospantalla.h"
#include "player/reproductor.h"
#include "requests/peticiones.h"
#include "vdj/bridge/puentevdj.h"

namespace partes::karaoke {

namespace {

// Karaoke mode as the song requests reach it.
class KaraokeDePeticiones final : public KaraokePeticiones
{
public:
    KaraokeDePeticiones(ModoKaraoke& m, Peticiones& pet) : m_m(m), m_pet(pet) { m_pet.karaoke.conectar(this); }
    // The requests model outlives the mode: it must not keep reaching it.
    ~KaraokeDePeticiones() override { m_pet.karaoke.conectar(nullptr); }
    bool poolListo() const override { return karaokePoolListo(); }
    Tema comoKaraoke(const Tema& tema) const override { return ::comoKaraoke(tema); }
    bool activo() const override { return m_m.activo(); }
    void setActivo(bool activo) override { m_m.setActivo(activo); }
    std::optional<Peticion> actual() const override { return m_m.actual(); }
    bool cantando() const override { return m_m.cantando(); }
    bool hablando() const override { return m_m.hablando(); }
    std::optional<Peticion> proximoALlamar() const override { return m_m.proximoALlamar(); }
    QString texto(const Peticion& p) const override { return m_m.texto(p); }
    void ponerKaraoke(const Peticion& p) override { m_m.ponerKaraoke(p); }
    void terminar(const Peticion& p) override { m_m.terminar(p); }
    void anunciar(const Peticion& p, std::function<void()> luego) override { m_m.anunciar(p, std::move(luego)); }
    void callar() override { m_m.callar(); }
    QString nombreVoz() const override { return ModoKaraoke::nombreVoz(); }

private:
    ModoKaraoke& m_m;
    Peticiones& m_pet;
};

} // namespace

void instalar(Programa& programa)
{
    ModoKaraoke& modo = programa.crear<ModoKaraoke>(Programa::de<Reproductor>(), Programa::de<Peticiones>(),
                                                     Programa::de<Preferencias>(), Programa::de<Avisos>(),
                                                     Programa::de<Catalogo>(), Programa::de<Cola>());
    QObject::connect(&Programa::de<PuenteVDJ>(), &PuenteVDJ::empezoEnAire, &modo, &ModoKaraoke::vdjEmpezo);
    // The searches' one view of karaoke; the screens' part hands it to theirs.
    programa.crear<BuscarKaraoke>();
    Peticiones& pet = Programa::de<Peticiones>();
    programa.crear<KaraokeDePeticiones>(modo, pet);
    // The requests screen draws the singer on stage from the mode: it follows the mode's changes.
    QObject::connect(&modo, &ModoKaraoke::cambiado, &pet, &Peticiones::karaokeChanged);
    // The external screen's neighbours, for the parts after this one to fill; its window comes
    // with the screens.
    programa.crear<VecinosPantalla>();
}

} // namespace partes::karaoke
