/*
 * Builds a request as records of fields separated by "|", keeps a copy on disk, posts it as a form
 * over HTTPS and reads the XML answer. TClienteArchivo expects its settings first, then Preparar,
 * then each delivery note followed by its products, then Enviar and EntregarResultado. Delivery
 * notes and products store their values by enum position, so the order of those enums is the order
 * of the fields in the file. Failing to write, to send or to understand the answer throws
 * ECOTSinRespuesta, while a refusal with its messages is a normal result.
 */
#include "taxbooks/cot/envioarchivocot.h"

#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "platform/curlbajodemanda.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QUrl>
#include <QXmlStreamReader>
#include <array>

namespace {

const QString kSeccion = QStringLiteral("COT");
const QString kURL = QStringLiteral(
    "https://cot.arba.gov.ar/TransporteBienes/SeguridadCliente/presentarRemitos.do");
const QString kURLPrueba = QStringLiteral(
    "https://cot.test.arba.gov.ar/TransporteBienes/SeguridadCliente/presentarRemitos.do");

// A value as the file writes it; a separator or a line end inside a text would break the record.
QString valorArchivo(const QVariant &v)
{
    // An unset value becomes an empty field and is not left out, so the fields after it keep their
    // positions.
    if (!v.isValid() || v.isNull())
        return QString();
    QString t;
    switch (v.typeId()) {
    case QMetaType::Bool:
        t = v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        break;
    case QMetaType::Double:
        // Written without exponent or decimals: 1250.0 is "1250". A fraction is rounded, so
        // quantities must come already scaled.
        t = QString::number(v.toDouble(), 'f', 0);
        break;
    default:
        t = v.toString();
    }
    for (QChar &c : t)
        if (c == QLatin1Char('|') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return t;
}

// The values of one record, indexed by the enum. N must cover every value of Campo, as the index
// is not checked. A value stays until it is set again, so an object reused for the next voucher or
// line carries over whatever is not overwritten.
template <class Campo, int N> class TValores
{
public:
    void Fijar(Campo c, const QVariant &v) { m_v[size_t(c)] = v; }
    QVariant Leer(Campo c) const { return m_v[size_t(c)]; }
    QString Registro(const char *tipo) const
    {
        // The record type comes first and then all N fields, set or not: a product is "03" and 7
        // fields, always with 7 separators.
        QStringList r { QString::fromLatin1(tipo) };
        for (const QVariant &v : m_v)
            r << valorArchivo(v);
        return r.join(QLatin1Char('|'));
    }

private:
    std::array<QVariant, N> m_v;
};

class TRemitoArchivo final : public IRemitoCOT
{
public:
    void Fijar(TCampoRemitoCOT c, const QVariant &v) override { m_v.Fijar(c, v); }
    QVariant Leer(TCampoRemitoCOT c) const override { return m_v.Leer(c); }
    TValores<TCampoRemitoCOT, kCamposRemitoCOT> m_v;
};

class TProductoArchivo final : public IProductoCOT
{
public:
    void Fijar(TCampoProductoCOT c, const QVariant &v) override { m_v.Fijar(c, v); }
    QVariant Leer(TCampoProductoCOT c) const override { return m_v.Leer(c); }
    TValores<TCampoProductoCOT, kCamposProductoCOT> m_v;
};

class TResultadoArchivo final : public IResultadoCOT
{
public:
    bool Exito() const override { return m_exito; }
    qint64 Codigo() const override { return m_codigo; }
    // The range asked for is not used: all the messages come joined in one text.
    QString TextoError(int, int) const override { return m_errores.join(QStringLiteral(" - ")); }

    bool m_exito = false;
    qint64 m_codigo = 0;
    QStringList m_errores;
};

class TClienteArchivo final : public IClienteCOT
{
public:
    void Fijar(TCampoClienteCOT c, const QVariant &v) override { m_valores[c] = v; }
    void Preparar() override
    {
        // Starts the request afresh but keeps the settings, which must be made before this call
        // because the first record is written here.
        m_lineas.clear();
        m_remitos = 0;
        QStringList r { QStringLiteral("01") };
        // The password is not in this list, so it reaches neither the record nor the file on disk.
        // In test mode Produccion is not set and its field is empty.
        for (TCampoClienteCOT c : { TCampoClienteCOT::Produccion, TCampoClienteCOT::CUIT,
                 TCampoClienteCOT::Entero0, TCampoClienteCOT::Entero1, TCampoClienteCOT::FechaAlta,
                 TCampoClienteCOT::Entero10 })
            r << valorArchivo(m_valores.value(c));
        m_lineas << r.join(QLatin1Char('|'));
    }
    void AgregarRemito(const IRemitoCOT &remito) override
    {
        // The cast holds only for objects made by CrearComponenteCOT along with this client. The
        // values become text at once, so the caller can refill the same object for the next
        // voucher.
        m_lineas << static_cast<const TRemitoArchivo &>(remito).m_v.Registro("02");
        ++m_remitos;
    }
    void AgregarProducto(const IProductoCOT &producto) override
    {
        m_lineas << static_cast<const TProductoArchivo &>(producto).m_v.Registro("03");
    }
    bool Enviar() override
    {
        // Being set is what counts, not the value: even a Produccion set to false would choose the
        // production address.
        const bool prueba = !m_valores.contains(TCampoClienteCOT::Produccion);
        QStringList nombre;
        for (TCampoClienteCOT c :
            { TCampoClienteCOT::CUIT, TCampoClienteCOT::Entero0, TCampoClienteCOT::Entero1,
                TCampoClienteCOT::FechaAlta, TCampoClienteCOT::Entero10 })
            nombre << valorArchivo(m_valores.value(c));
        const QString archivo = nombre.join(QLatin1Char('_')) + QStringLiteral(".txt");
        // The closing record goes on a copy, so m_lineas stays open and another call does not
        // close it twice. Its number counts delivery notes, not products.
        QStringList lineas = m_lineas;
        lineas << QStringLiteral("04|%1").arg(m_remitos);
        const QString carpeta = CarpetaArchivosCOT();
        QString error;
        // The file is written before the send, so the request is on disk even when the service
        // does not answer. If the folder cannot be made nothing is written and the error is still
        // empty, hence the other message.
        if (!QDir().mkpath(carpeta)
            || !platform::writeTextFile(QDir(carpeta).filePath(archivo), lineas,
                platform::TextEncoding::Windows1252, &error))
            throw ECOTSinRespuesta(
                error.isEmpty() ? QStringLiteral("No se pudo crear la carpeta ") + carpeta : error);
        const QByteArray contenido
            = platform::encodeLines(lineas, platform::TextEncoding::Windows1252);
        Publicar(prueba, archivo, contenido);
        // True means that an answer came and could be read, a refusal included; whether the agency
        // accepted is in m_exito.
        return true;
    }
    void EntregarResultado(IResultadoCOT &resultado) override
    {
        auto &r = static_cast<TResultadoArchivo &>(resultado);
        r.m_exito = m_exito;
        r.m_codigo = m_codigo;
        r.m_errores = m_errores;
    }

private:
    void Publicar(bool prueba, const QString &archivo, const QByteArray &contenido)
    {
        const QString dir
            = LeerIniTexto(kSeccion, prueba ? QStringLiteral("URLPrueba") : QStringLiteral("URL"));
        const QUrl url(dir.isEmpty() ? (prueba ? kURLPrueba : kURL) : dir);
        // Checked before the body is put together, so the password is not sent to an address
        // without https.
        if (!url.isValid() || url.scheme() != QLatin1String("https"))
            throw ECOTSinRespuesta(
                QStringLiteral("La dirección del servicio de COT no es válida: ") + url.toString());
        // The boundary must not occur inside the contents, hence the 64 random bits. Each part
        // opens with "--" and the boundary; the last one is also followed by "--".
        const QByteArray limite
            = "----CorvantaCOT" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        QByteArray cuerpo;
        const auto parteFormulario = [&](const QByteArray &nombre, const QByteArray &valor) {
            cuerpo += "--" + limite + "\r\nContent-Disposition: form-data; name=\"" + nombre
                + "\"\r\n\r\n" + valor + "\r\n";
        };
        parteFormulario("user", valorArchivo(m_valores.value(TCampoClienteCOT::CUIT)).toUtf8());
        // The password goes as it is: valorArchivo would turn a "|" in it into a blank.
        parteFormulario(
            "password", m_valores.value(TCampoClienteCOT::Password).toString().toUtf8());
        cuerpo += "--" + limite + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\""
            + archivo.toUtf8() + "\"\r\nContent-Type: text/plain\r\n\r\n" + contenido + "\r\n--"
            + limite + "--\r\n";

        const int tiempo = LeerIniInteger(kSeccion, QStringLiteral("Tiempo"));
        TPeticionHttp p;
        p.Url = url.toEncoded();
        p.Protocolos = "https";
        p.CertificadosCA = LeerIniTexto(kSeccion, QStringLiteral("CertificadosCA")).toLocal8Bit();
        // For libcurl a header name with no value removes that header, so a large body does not
        // wait for a "100 Continue" first.
        p.Cabeceras = { "Content-Type: multipart/form-data; boundary=" + limite, "Expect:" };
        p.Cuerpo = &cuerpo;
        p.TiempoConexion = 15;
        p.Tiempo = tiempo > 0 ? tiempo : 60;
        p.Servicio = QStringLiteral("servicio de COT de ARBA");
        QByteArray respuesta;
        long estado = 0;
        QString error;
        const bool enviado = EnviarHttp(p, respuesta, estado, error);
        // The body held the password: it does not outlive the send.
        cuerpo.fill('\0');
        if (!enviado)
            throw ECOTSinRespuesta(error);
        // The status is tested first, so an error page is not parsed as an answer.
        if (estado != 200 || !LeerRespuestaCOT(respuesta, m_exito, m_codigo, m_errores))
            throw ECOTSinRespuesta(
                QStringLiteral("Respuesta inválida del servicio de COT de ARBA (HTTP %1).")
                    .arg(estado));
    }

    QMap<TCampoClienteCOT, QVariant> m_valores;
    QStringList m_lineas;
    int m_remitos = 0;
    bool m_exito = false;
    qint64 m_codigo = 0;
    QStringList m_errores;
};

} // namespace

QString CarpetaArchivosCOT()
{
    // Every request of a day carries the same file name, so workstations sharing the program's
    // folder can keep theirs apart with this setting.
    const QString propia = LeerIniTexto(kSeccion, QStringLiteral("Carpeta"));
    if (!propia.isEmpty())
        return propia;
    // Without the setting, the files go to a folder beside the program's log.
    return QFileInfo(ArchivoLog()).absoluteDir().filePath(QStringLiteral("COT"));
}

bool LeerRespuestaCOT(const QByteArray &cuerpo, bool &exito, qint64 &codigo, QStringList &errores)
{
    exito = false;
    codigo = 0;
    errores.clear();
    QXmlStreamReader x(cuerpo);
    QString cot;
    bool procesado = false, raiz = false;
    while (!x.atEnd()) {
        // Elements are recognised by name at whatever depth and in whatever order they come. A
        // repeated code replaces the one before, while error messages add up.
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        raiz = true;
        const auto nombre = x.name();
        if (nombre == QLatin1String("cot"))
            cot = x.readElementText().trimmed();
        else if (nombre == QLatin1String("procesado"))
            procesado
                = x.readElementText().trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive)
                == 0;
        else if (nombre == QLatin1String("mensajeError"))
            errores << x.readElementText().trimmed();
    }
    // The loop also ends when the XML breaks off, so what was gathered counts only after this
    // check.
    if (x.hasError() || !raiz)
        return false;
    bool ok = false;
    codigo = cot.toLongLong(&ok);
    // All the signs must agree: "SI" with code 123 but also one error message is a refusal, and
    // the code goes back to 0.
    exito = procesado && ok && codigo != 0 && errores.isEmpty();
    if (!exito)
        codigo = 0;
    // Tells whether the answer could be understood, not whether it was favourable: a refusal needs
    // at least one message. Well-formed XML with neither success nor message gives false, which
    // Publicar turns into an exception.
    return exito || !errores.isEmpty();
}

TComponenteCOT CrearComponenteCOT()
{
    // The four objects belong together, since the client casts the others to the types made here.
    TComponenteCOT c;
    c.Cliente = std::make_unique<TClienteArchivo>();
    c.Remito = std::make_unique<TRemitoArchivo>();
    c.Producto = std::make_unique<TProductoArchivo>();
    c.Resultado = std::make_unique<TResultadoArchivo>();
    return c;
}
