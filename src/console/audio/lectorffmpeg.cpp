#include "console/fuenteaudio.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace {

// One converter from the decoder's frames to planar float at a rate and channels of its own; a
// stream that changes its input mid-way gets a new one.
struct Conversion
{
    SwrContext* conversor = nullptr;
    int frecuencia = 0;
    int canales = 0;
    // The input the converter was set up for.
    AVChannelLayout entradaCanales{};
    int entradaFrecuencia = 0;
    int entradaFormato = -1;
    // Fewer channels at another rate: the channels are mixed down first, at the input's rate, and
    // only what is left goes through the resampler, the order of ffmpeg's measuring chain ("aformat"
    // mixes, then "aresample"). swr alone would resample every input channel before mixing: the same
    // sound for twice the filtering (stereo to the measurement's mono).
    std::unique_ptr<Conversion> mezcla;
    std::vector<std::vector<float>> mezclado;

    Conversion() = default;
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;
    ~Conversion()
    {
        swr_free(&conversor);
        av_channel_layout_uninit(&entradaCanales);
    }

    bool preparar(const AVFrame& f) { return preparar(f.ch_layout, f.sample_rate, f.format); }

    bool preparar(const AVChannelLayout& canalesEntrada, int frecuenciaEntrada, int formato)
    {
        AVChannelLayout entrada{};
        if (av_channel_layout_copy(&entrada, &canalesEntrada) < 0)
            return false;
        if (entrada.order == AV_CHANNEL_ORDER_UNSPEC) {
            const int n = entrada.nb_channels;
            av_channel_layout_uninit(&entrada);
            av_channel_layout_default(&entrada, n);
        }
        if (conversor && frecuenciaEntrada == entradaFrecuencia && formato == entradaFormato
            && av_channel_layout_compare(&entrada, &entradaCanales) == 0) {
            av_channel_layout_uninit(&entrada);
            return true;
        }
        swr_free(&conversor);
        av_channel_layout_uninit(&entradaCanales);
        entradaCanales = entrada;
        entradaFrecuencia = frecuenciaEntrada;
        entradaFormato = formato;
        mezcla.reset();
        AVChannelLayout salidaCanales{};
        av_channel_layout_default(&salidaCanales, canales);
        AVChannelLayout deResampleo{};
        AVChannelLayout* aResamplear = &entradaCanales;
        auto formatoAResamplear = static_cast<AVSampleFormat>(formato);
        if (entradaCanales.nb_channels > canales && frecuenciaEntrada != frecuencia) {
            mezcla = std::make_unique<Conversion>();
            mezcla->frecuencia = frecuenciaEntrada;
            mezcla->canales = canales;
            mezclado.assign(canales, {});
            if (!mezcla->preparar(entradaCanales, frecuenciaEntrada, formato)) {
                av_channel_layout_uninit(&salidaCanales);
                return false;
            }
            av_channel_layout_default(&deResampleo, canales);
            aResamplear = &deResampleo;
            formatoAResamplear = AV_SAMPLE_FMT_FLTP;
        }
        const int r = swr_alloc_set_opts2(&conversor, &salidaCanales, AV_SAMPLE_FMT_FLTP, frecuencia, aResamplear,
                                          formatoAResamplear, frecuenciaEntrada, 0, nullptr);
        av_channel_layout_uninit(&salidaCanales);
        av_channel_layout_uninit(&deResampleo);
        if (r < 0)
            return false;
        // ffmpeg's own filters mix channels down in the decoder's format: integer samples are mixed
        // with the matrix scaled so that nothing clips (stereo to mono is (L + R) / 2), float samples
        // without that scaling. Mixed into float here, the integer case is asked for explicitly, so a
        // measurement reads the same levels as ffmpeg does.
        const auto empacado = av_get_packed_sample_fmt(formatoAResamplear);
        if (empacado == AV_SAMPLE_FMT_U8 || empacado == AV_SAMPLE_FMT_S16 || empacado == AV_SAMPLE_FMT_S32
            || empacado == AV_SAMPLE_FMT_S64)
            av_opt_set_double(conversor, "rematrix_maxval", 1.0, 0);
        return swr_init(conversor) >= 0;
    }

    // Converts `muestras` input frames (`entrada` null drains what the converter holds back) into
    // `destino` from frame `desde` on, growing it as needed; the frames made, or -1.
    int convertir(const uint8_t** entrada, int muestras, std::vector<std::vector<float>>& destino, qint64 desde)
    {
        if (!mezcla)
            return convertirAqui(entrada, muestras, destino, desde);
        const int mezcladas = mezcla->convertir(entrada, muestras, mezclado, 0);
        if (mezcladas < 0)
            return -1;
        int hechas = 0;
        if (mezcladas > 0) {
            std::vector<const uint8_t*> origen(canales);
            for (int c = 0; c < canales; ++c)
                origen[c] = reinterpret_cast<const uint8_t*>(mezclado[c].data());
            hechas = convertirAqui(origen.data(), mezcladas, destino, desde);
            if (hechas < 0)
                return -1;
        }
        if (!entrada) {
            const int resto = convertirAqui(nullptr, 0, destino, desde + hechas);
            if (resto < 0)
                return -1;
            hechas += resto;
        }
        return hechas;
    }

private:
    int convertirAqui(const uint8_t** entrada, int muestras, std::vector<std::vector<float>>& destino, qint64 desde)
    {
        const int lugar = swr_get_out_samples(conversor, muestras);
        if (lugar < 0)
            return -1;
        std::vector<uint8_t*> destinos(canales);
        for (int c = 0; c < canales; ++c) {
            if (destino[c].size() < static_cast<size_t>(desde + lugar))
                destino[c].resize(desde + lugar);
            destinos[c] = reinterpret_cast<uint8_t*>(destino[c].data() + desde);
        }
        return swr_convert(conversor, destinos.data(), lugar, entrada, muestras);
    }
};

// A stretch of the sound set aside in a form of its own while the whole file is decoded for the
// chunks: the frames from its start on go through a second converter, so one decode serves both.
struct Apartado
{
    Conversion conversion;
    double inicio = 0;
    // Output frames still wanted.
    qint64 faltan = 0;
    bool empezado = false;
    bool vaciado = false;
    // Input frames seen so far: where a frame without a time starts.
    qint64 vistas = 0;
    // What the last read set aside, one array per channel.
    std::vector<std::vector<float>> salida;
    qint64 hechas = 0;

    void anadidas(int n)
    {
        const qint64 usar = std::min<qint64>(n, faltan);
        hechas += usar;
        faltan -= usar;
    }
};

struct Datos
{
    AVFormatContext* formato = nullptr;
    AVCodecContext* decodificador = nullptr;
    Conversion principal;
    AVPacket* paquete = nullptr;
    AVFrame* cuadro = nullptr;
    int flujo = -1;

    int frecuencia = 0;
    int canales = 0;
    qint64 bloque = 0;
    // The chunk handed out, one array per channel.
    std::vector<std::vector<float>> salida;
    // What one decoded frame gave beyond the chunk's room, to start the next chunk with.
    std::vector<std::vector<float>> resto;
    qint64 restoDesde = 0;
    qint64 restoHasta = 0;

    bool demuxTerminado = false;
    bool decodificadorTerminado = false;
    bool conversorVaciado = false;
    bool terminado = false;
    bool error = false;
    // After a jump: where the next chunk must start, and the output frames still to drop to get there.
    std::optional<double> destino;
    qint64 descartar = 0;
    std::unique_ptr<Apartado> apartado;

    ~Datos()
    {
        av_frame_free(&cuadro);
        av_packet_free(&paquete);
        avcodec_free_context(&decodificador);
        avformat_close_input(&formato);
    }

    // Converts into `resto`: `entrada` null drains what the converter holds back.
    bool convertir(const uint8_t** entrada, int muestras)
    {
        const int hechas = principal.convertir(entrada, muestras, resto, 0);
        if (hechas < 0)
            return false;
        restoDesde = std::min<qint64>(descartar, hechas);
        descartar -= restoDesde;
        restoHasta = hechas;
        return true;
    }

    // The next decoded frame into `cuadro`; false at the end of the stream or on an error.
    bool siguienteCuadro()
    {
        for (;;) {
            const int r = avcodec_receive_frame(decodificador, cuadro);
            if (r == 0)
                return true;
            if (r == AVERROR_EOF)
                return false;
            if (r != AVERROR(EAGAIN) || demuxTerminado) {
                error = true;
                return false;
            }
            const int leido = av_read_frame(formato, paquete);
            if (leido < 0) {
                // Some demuxers end a file with an I/O error rather than EOF.
                // A stop reads as the end of the file to avio; it is a failure here.
                if (leido == AVERROR_EXIT
                    || (leido != AVERROR_EOF && !(formato->pb && avio_feof(formato->pb)))) {
                    error = true;
                    return false;
                }
                demuxTerminado = true;
                avcodec_send_packet(decodificador, nullptr);
                continue;
            }
            // A damaged packet is skipped, as ffmpeg itself does; the rest of the file still plays.
            if (paquete->stream_index == flujo)
                avcodec_send_packet(decodificador, paquete);
            av_packet_unref(paquete);
        }
    }

    // Where a frame starts, in seconds from the start of the stream; nothing when it carries no time.
    std::optional<double> inicioDe(const AVFrame& f) const
    {
        const AVStream* s = formato->streams[flujo];
        if (f.best_effort_timestamp == AV_NOPTS_VALUE)
            return std::nullopt;
        const qint64 origen = s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time;
        return static_cast<double>(f.best_effort_timestamp - origen) * av_q2d(s->time_base);
    }

    // Sets aside the part of the frame that falls in the stretch, if any.
    bool apartar(const AVFrame& f)
    {
        Apartado* a = apartado.get();
        if (!a || a->faltan <= 0 || f.nb_samples <= 0 || f.sample_rate <= 0)
            return true;
        qint64 saltar = 0;
        if (!a->empezado) {
            // Until the stretch starts, each frame's own time says where it falls (as ffmpeg trims
            // after an exact jump); after that the sound runs on without gaps.
            const auto inicio = inicioDe(f);
            const double desde = inicio ? *inicio : static_cast<double>(a->vistas) / f.sample_rate;
            a->vistas += f.nb_samples;
            saltar = std::max<qint64>(0, std::llround((a->inicio - desde) * f.sample_rate));
            if (saltar >= f.nb_samples)
                return true;
            a->empezado = true;
        }
        if (!a->conversion.preparar(f))
            return false;
        const auto formatoMuestra = static_cast<AVSampleFormat>(f.format);
        const int bytes = av_get_bytes_per_sample(formatoMuestra);
        const int entradas = f.ch_layout.nb_channels;
        const bool plano = av_sample_fmt_is_planar(formatoMuestra);
        std::vector<const uint8_t*> origen(plano ? entradas : 1);
        for (size_t c = 0; c < origen.size(); ++c)
            origen[c] = f.extended_data[c] + saltar * bytes * (plano ? 1 : entradas);
        const int n = a->conversion.convertir(origen.data(), static_cast<int>(f.nb_samples - saltar), a->salida, a->hechas);
        if (n < 0)
            return false;
        a->anadidas(n);
        return true;
    }

    // What the stretch's converter still holds, at the end of the file.
    bool vaciarApartado()
    {
        Apartado* a = apartado.get();
        if (!a || a->vaciado || !a->conversion.conversor || a->faltan <= 0)
            return true;
        a->vaciado = true;
        const int n = a->conversion.convertir(nullptr, 0, a->salida, a->hechas);
        if (n < 0)
            return false;
        a->anadidas(n);
        return true;
    }

    // Fills `resto` with more converted sound; false at the very end or on an error.
    bool rellenar()
    {
        if (!decodificadorTerminado) {
            if (siguienteCuadro()) {
                if (destino) {
                    const auto inicio = inicioDe(*cuadro);
                    descartar = inicio ? std::max<qint64>(0, std::llround((*destino - *inicio) * frecuencia)) : 0;
                    destino.reset();
                }
                const bool ok = apartar(*cuadro) && principal.preparar(*cuadro)
                                && convertir(const_cast<const uint8_t**>(cuadro->extended_data), cuadro->nb_samples);
                av_frame_unref(cuadro);
                if (!ok)
                    error = true;
                return ok;
            }
            if (error)
                return false;
            decodificadorTerminado = true;
        }
        if (!conversorVaciado && principal.conversor) {
            conversorVaciado = true;
            if (!vaciarApartado() || !convertir(nullptr, 0)) {
                error = true;
                return false;
            }
            return true;
        }
        terminado = true;
        return false;
    }
};

// FFmpeg's reader; the program reaches it through vrln_crear_fuente_audio.
class LectorFFmpeg final : public FuenteAudio
{
public:
    bool abrir(const QString& ruta, int frecuencia, int canales, double bloque) override;
    int frecuencia() const override;
    int canales() const override;
    qint64 bloque() const override;
    qint64 largo() const override;
    bool saltar(double segundos) override;
    qint64 leer() override;
    const float* canal(int i) const override;
    bool apartar(double inicio, double segundos, int frecuencia, int canales) override;
    qint64 apartadas() const override;
    const float* apartado(int i) const override;
    void pararCon(const std::atomic_bool* parar) override { m_parar = parar; }

private:
    const std::atomic_bool* m_parar = nullptr;
    std::unique_ptr<Datos> d;
};

bool LectorFFmpeg::abrir(const QString& ruta, int frecuencia, int canales, double bloque)
{
    static std::once_flag callar;
    // Failures are answered as values; FFmpeg's own complaints about damaged files are noise.
    std::call_once(callar, [] { av_log_set_level(AV_LOG_FATAL); });

    d = std::make_unique<Datos>();
    const QFileInfo info(ruta);
    if (ruta.isEmpty() || !info.isAbsolute() || !info.isFile())
        return false;
    // Only ever a local file: the explicit protocol keeps a path from being read as an address, and
    // the list keeps a playlist inside the file from opening anything else.
    const QByteArray direccion = QByteArrayLiteral("file:") + QFile::encodeName(info.absoluteFilePath());
    d->formato = avformat_alloc_context();
    if (!d->formato)
        return false;
    // FFmpeg asks this while it waits on the file, so a stop ends even a read from a sleeping disk.
    d->formato->interrupt_callback.callback = [](void* bandera) -> int {
        return bandera && static_cast<const std::atomic_bool*>(bandera)->load() ? 1 : 0;
    };
    d->formato->interrupt_callback.opaque = const_cast<std::atomic_bool*>(m_parar);
    AVDictionary* ajustes = nullptr;
    av_dict_set(&ajustes, "protocol_whitelist", "file", 0);
    const int abierto = avformat_open_input(&d->formato, direccion.constData(), nullptr, &ajustes);
    av_dict_free(&ajustes);
    if (abierto < 0) {
        d->formato = nullptr;
        return false;
    }
    if (avformat_find_stream_info(d->formato, nullptr) < 0)
        return false;
    const AVCodec* codec = nullptr;
    d->flujo = av_find_best_stream(d->formato, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (d->flujo < 0 || !codec)
        return false;
    for (unsigned i = 0; i < d->formato->nb_streams; ++i) {
        if (static_cast<int>(i) != d->flujo)
            d->formato->streams[i]->discard = AVDISCARD_ALL;
    }
    d->decodificador = avcodec_alloc_context3(codec);
    if (!d->decodificador
        || avcodec_parameters_to_context(d->decodificador, d->formato->streams[d->flujo]->codecpar) < 0
        || avcodec_open2(d->decodificador, codec, nullptr) < 0)
        return false;
    if (d->decodificador->sample_rate <= 0 || d->decodificador->ch_layout.nb_channels <= 0)
        return false;
    d->paquete = av_packet_alloc();
    d->cuadro = av_frame_alloc();
    if (!d->paquete || !d->cuadro)
        return false;

    d->frecuencia = frecuencia > 0 ? frecuencia : d->decodificador->sample_rate;
    d->canales = canales > 0 ? canales : d->decodificador->ch_layout.nb_channels;
    d->bloque = std::max<qint64>(1, std::llround(bloque * d->frecuencia));
    d->salida.assign(d->canales, std::vector<float>(d->bloque));
    d->resto.assign(d->canales, {});
    d->principal.frecuencia = d->frecuencia;
    d->principal.canales = d->canales;
    return true;
}

int LectorFFmpeg::frecuencia() const
{
    return d ? d->frecuencia : 0;
}

int LectorFFmpeg::canales() const
{
    return d ? d->canales : 0;
}

qint64 LectorFFmpeg::bloque() const
{
    return d ? d->bloque : 0;
}

qint64 LectorFFmpeg::largo() const
{
    if (!d || !d->decodificador)
        return 0;
    const AVStream* s = d->formato->streams[d->flujo];
    double segundos = 0;
    if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
        segundos = static_cast<double>(s->duration) * av_q2d(s->time_base);
    else if (d->formato->duration != AV_NOPTS_VALUE && d->formato->duration > 0)
        segundos = static_cast<double>(d->formato->duration) / AV_TIME_BASE;
    return std::llround(segundos * d->frecuencia);
}

bool LectorFFmpeg::saltar(double segundos)
{
    if (!d || !d->decodificador)
        return false;
    const AVStream* s = d->formato->streams[d->flujo];
    const qint64 origen = s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time;
    const qint64 marca = origen + std::llround(std::max(segundos, 0.0) / av_q2d(s->time_base));
    if (avformat_seek_file(d->formato, d->flujo, INT64_MIN, marca, marca, 0) < 0)
        return false;
    avcodec_flush_buffers(d->decodificador);
    // The converter starts over too: what it held belonged before the jump.
    swr_free(&d->principal.conversor);
    d->restoDesde = d->restoHasta = 0;
    d->demuxTerminado = d->decodificadorTerminado = d->conversorVaciado = d->terminado = d->error = false;
    d->destino = std::max(segundos, 0.0);
    d->descartar = 0;
    // A stretch set aside stands for one reading straight through.
    d->apartado.reset();
    return true;
}

qint64 LectorFFmpeg::leer()
{
    if (d && d->apartado)
        d->apartado->hechas = 0;
    if (!d || !d->decodificador || d->error)
        return -1;
    qint64 lleno = 0;
    while (lleno < d->bloque && !d->terminado) {
        const qint64 hay = d->restoHasta - d->restoDesde;
        if (hay > 0) {
            const qint64 n = std::min(hay, d->bloque - lleno);
            for (int c = 0; c < d->canales; ++c)
                std::memcpy(d->salida[c].data() + lleno, d->resto[c].data() + d->restoDesde, n * sizeof(float));
            d->restoDesde += n;
            lleno += n;
            continue;
        }
        if (!d->rellenar() && d->error)
            break;
    }
    if (lleno == 0 && d->error)
        return -1;
    return lleno;
}

const float* LectorFFmpeg::canal(int i) const
{
    return d->salida.at(i).data();
}

bool LectorFFmpeg::apartar(double inicio, double segundos, int frecuencia, int canales)
{
    if (!d || !d->decodificador || frecuencia <= 0 || canales <= 0 || !(segundos > 0))
        return false;
    auto a = std::make_unique<Apartado>();
    a->conversion.frecuencia = frecuencia;
    a->conversion.canales = canales;
    a->inicio = std::max(inicio, 0.0);
    a->faltan = std::llround(segundos * frecuencia);
    a->salida.assign(canales, {});
    d->apartado = std::move(a);
    return true;
}

qint64 LectorFFmpeg::apartadas() const
{
    return d && d->apartado ? d->apartado->hechas : 0;
}

const float* LectorFFmpeg::apartado(int i) const
{
    return d && d->apartado ? d->apartado->salida.at(i).data() : nullptr;
}

} // namespace

extern "C" Q_DECL_EXPORT FuenteAudio* vrln_crear_fuente_audio()
{
    return new LectorFFmpeg;
}
