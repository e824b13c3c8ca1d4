/*
 * Turns calls on three printer controls into lists of text fields, sends each list over a serial
 * link and keeps the reply for the caller to read. Commands go through TControlFiscal::Comando,
 * which wipes the previous reply and flags, runs the transaction and decodes two hexadecimal
 * status words, so results must be read before the next command. Consulta wraps it for a query
 * that must leave those results alone. Most Hasar methods ignore Comando's result and leave the
 * outcome in the flags. One Epson class gathers fields before sending; the other uses a dispatch
 * identifier as the command and opens its port when needed.
 */
#include "fiscal/controlesfiscales.h"

#include <QDateTime>
#include <utility>

namespace {

// The year has two digits, so 15 March 2024 gives "240315"; FechaHoraFiscal puts the "20" back
// when it reads a date.
QString fechaAAMMDD(TDateTime fecha)
{
    return FechaAQDateTime(fecha).toString(QStringLiteral("yyMMdd"));
}

QString horaHHMMSS(TDateTime fecha)
{
    return FechaAQDateTime(fecha).toString(QStringLiteral("HHmmss"));
}

QString si(bool b, const char *siTexto, const char *noTexto)
{
    return QString::fromLatin1(b ? siTexto : noTexto);
}

} // namespace

// ---- Shared -----------------------------------------------------------------------------------

TControlFiscal::TControlFiscal(std::unique_ptr<TCodecFiscal> codec)
    : m_codec(std::move(codec))
{ }

TControlFiscal::~TControlFiscal()
{
    CerrarPuerto();
}

// Data fields start at 3 because the stored list begins with the two status words: field 3 is
// m_respuesta[2]. QStringList::value gives an empty string for an index out of range, so callers
// need not check how many fields came.
QString TControlFiscal::Respuesta(int campo) const
{
    if (campo == 0)
        return m_respuesta.join(QChar(SeparadorCampos));
    return m_respuesta.value(campo - 1);
}

// The fiscal mask adds up to 0x00FB, so bit 0x0004 and the high byte do not count as failures: a
// fiscal word of 0x0010 fails the command, one of 0x0004 does not.
bool TControlFiscal::FalloUltimoComando() const
{
    return HuboErrorComunicacion() || (m_estFisc & EstFiscErrores)
        || (m_estImp & (EstImpSinPapel | EstImpFalla | EstImpFueraDeLinea));
}

void TControlFiscal::FijarCodec(std::unique_ptr<TCodecFiscal> codec)
{
    // m_codec is shared, so a link already built can go on using the old codec until AbrirPuerto
    // builds the next one.
    m_codec = std::move(codec);
}

bool TControlFiscal::AbrirPuerto(int puerto, int baudios)
{
    // The old link is closed before the new one is opened, since both may name the same serial
    // port.
    CerrarPuerto();
    m_respuesta.clear();
    m_estImp = m_estFisc = 0;
    m_enlace = std::make_unique<TEnlaceFiscal>(
        std::make_unique<TTransporteSerie>(puerto, baudios), m_codec);
    QString error;
    if (!m_enlace->Abrir(error)) {
        m_errorCom = error;
        return false;
    }
    m_errorCom.clear();
    return true;
}

void TControlFiscal::CerrarPuerto()
{
    if (m_enlace)
        m_enlace->Cerrar();
}

bool TControlFiscal::PuertoAbierto() const
{
    return m_enlace && m_enlace->Abierto();
}

void TControlFiscal::PurgarPuerto()
{
    if (m_enlace)
        m_enlace->Purgar();
}

bool TControlFiscal::Comando(const QStringList &campos)
{
    // Cleared before anything can fail, so a command that never leaves cannot be mistaken for the
    // success of the one before it.
    m_respuesta.clear();
    m_estImp = m_estFisc = 0;
    m_errorCom.clear();
    if (!m_enlace) {
        m_errorCom = QStringLiteral("El puerto del Controlador Fiscal no está abierto.");
        return false;
    }
    QStringList respuesta;
    QString error;
    if (!m_enlace->Transaccion(campos, MsEspera, respuesta, error)) {
        m_errorCom = error;
        return false;
    }
    bool okImp = false;
    bool okFisc = false;
    // Both words are hexadecimal text: "0004" becomes 0x0004, which is EstImpFalla. value() turns
    // a missing word into an empty string, whose conversion fails and is caught by the check
    // below.
    m_estImp = quint16(respuesta.value(0).toUInt(&okImp, 16));
    m_estFisc = quint16(respuesta.value(1).toUInt(&okFisc, 16));
    // Stored before the check, so Respuesta(0) can still show an answer whose status words are
    // unusable.
    m_respuesta = respuesta;
    if (respuesta.size() < 2 || !okImp || !okFisc) {
        m_errorCom = QStringLiteral("El Controlador Fiscal respondió sin sus palabras de estado.");
        return false;
    }
    // The answer arrived, but the device may have refused the command; then the result is false
    // while ErrorComunicacion stays empty.
    return !FalloUltimoComando();
}

// Runs an ordinary Comando and then puts the saved answer, status words and error text back. The
// reason for a failed query is lost with them: the caller gets only the result and whatever fields
// arrived.
bool TControlFiscal::Consulta(const QStringList &campos, QStringList &respuesta)
{
    const QStringList antes = m_respuesta;
    const quint16 imp = m_estImp;
    const quint16 fisc = m_estFisc;
    const QString error = m_errorCom;
    const bool ok = Comando(campos);
    // Drops the two status words, so index 0 here is what Respuesta(3) would return. A shorter
    // answer gives an empty list.
    respuesta = m_respuesta.mid(2);
    m_respuesta = antes;
    m_estImp = imp;
    m_estFisc = fisc;
    m_errorCom = error;
    return ok;
}

// ---- Hasar ------------------------------------------------------------------------------------

THASAR::THASAR()
    : TControlFiscal(CodecHasar())
{ }

void THASAR::SetTiempoDeEspera(int segundos)
{
    // Comando reads MsEspera on each call, so a new limit applies from the next command, even with
    // the port open: 30 seconds become 30000.
    if (segundos > 0)
        MsEspera = segundos * 1000;
}

bool THASAR::HuboErrorFiscal() const
{
    return (EstadoFiscal() & EstFiscErrores) != 0;
}

bool THASAR::HuboErrorMecanico() const
{
    return (EstadoImpresora() & (EstImpFalla | EstImpFueraDeLinea)) != 0;
}

bool THASAR::HuboFaltaPapel() const
{
    return (EstadoImpresora() & EstImpSinPapel) != 0;
}

int THASAR::EstadoControlador()
{
    // Asked between the commands of a document, it must not hide their answers.
    QStringList campos;
    Consulta({ QStringLiteral("E") }, campos);
    bool ok = false;
    // The result of Consulta is not looked at: a number is accepted even if the status words
    // report an error, and a missing or non-numeric field gives 255.
    const int estado = campos.value(0).toInt(&ok);
    return ok ? estado : 255;
}

TDateTime THASAR::FechaHoraFiscal()
{
    if (!Comando({ QStringLiteral("h") }))
        return 0;
    // The date and time fields are joined before parsing: "240315" and "143000" make
    // "20240315143000". Text that does not parse gives 0, like a failed command.
    const QDateTime fh = QDateTime::fromString(
        QStringLiteral("20") + Respuesta(3) + Respuesta(4), QStringLiteral("yyyyMMddHHmmss"));
    return fh.isValid() ? QDateTimeAFecha(fh) : 0;
}

void THASAR::SetFechaHoraFiscal(TDateTime fechaHora)
{
    Comando({ QStringLiteral("Y"), fechaAAMMDD(fechaHora), horaHHMMSS(fechaHora) });
}

QString THASAR::Version() const
{
    return QStringLiteral("Corvanta Hasar 1.0");
}

QString THASAR::Encabezado(int linea)
{
    // A failed command and a blank heading line both give an empty string; HuboErrorComunicacion
    // and the status words tell them apart.
    if (!Comando({ QStringLiteral("l"), QString::number(linea) }))
        return {};
    return Respuesta(3);
}

void THASAR::SetEncabezado(int linea, const QString &texto)
{
    Comando({ QStringLiteral("L"), QString::number(linea), texto });
}

void THASAR::SetDocumentoDeReferencia(int linea, const QString &texto)
{
    Comando({ QStringLiteral("W"), QString::number(linea), texto });
}

void THASAR::Comenzar()
{
    // The status request is sent only on an open port. After a failed opening Comando would clear
    // the error text, and with it the reason the port did not open.
    if (AbrirPuerto(Puerto, Baudios))
        Comando({ QStringLiteral("P") });
}

void THASAR::Finalizar()
{
    CerrarPuerto();
}

void THASAR::Enviar(const QString &comando)
{
    Comando(comando.split(QChar(SeparadorCampos)));
}

void THASAR::AbrirComprobanteFiscal(QChar tipo)
{
    Comando({ QStringLiteral("F"), QString(tipo) });
}

void THASAR::CerrarComprobanteFiscal()
{
    Comando({ QStringLiteral("C"), QString::number(Modelo) });
}

void THASAR::ImprimirItem(const QString &descripcion, const TImporte &cantidad,
    const TImporte &monto, const TImporte &iva, const TImporte &impuestosInternos)
{
    Comando({ QStringLiteral("I"), descripcion, cantidad.toString(), monto.toString(),
        iva.toString(), si(PrecioBase, "B", "T"), impuestosInternos.toString() });
}

void THASAR::ImprimirItemEnRemito(const QString &descripcion, const TImporte &cantidad)
{
    Comando({ QStringLiteral("R"), descripcion, cantidad.toString() });
}

void THASAR::ImprimirPago(const QString &descripcion, const TImporte &monto)
{
    Comando({ QStringLiteral("G"), descripcion, monto.toString() });
}

void THASAR::DescuentoGeneral(const QString &descripcion, const TImporte &monto, bool enNegativo)
{
    // The letters go opposite ways in the two commands: here true sends "N", while in Subtotal
    // true sends "P".
    Comando({ QStringLiteral("D"), descripcion, monto.toString(), si(enNegativo, "N", "P") });
}

void THASAR::EspecificarPercepcionGlobal(const QString &nombre, const TImporte &monto)
{
    Comando({ QStringLiteral("Q"), nombre, monto.toString() });
}

void THASAR::Subtotal(bool imprime)
{
    Comando({ QStringLiteral("T"), si(imprime, "P", "N") });
}

void THASAR::DatosCliente(const QString &nombre, const QString &nroDocumento, QChar tipoDocumento,
    QChar responsabilidadIVA, const QString &direccion)
{
    Comando({ QStringLiteral("K"), nombre, nroDocumento, QString(tipoDocumento),
        QString(responsabilidadIVA), direccion });
}

void THASAR::AbrirDNFH(QChar tipo)
{
    // The command is the single character of code 0x80, not the text "80"; CerrarDNFH does the
    // same with 0x81.
    Comando({ QString(QChar(0x80)), QString(tipo), QStringLiteral("T") });
}

void THASAR::CerrarDNFH()
{
    Comando({ QString(QChar(0x81)) });
}

void THASAR::TratarDeCancelarTodo()
{
    Comando({ QStringLiteral("X") });
}

void THASAR::ObtenerCAIUltimoDocumentoA()
{
    Comando({ QStringLiteral("V") });
}

void THASAR::ReporteX()
{
    Comando({ QStringLiteral("9"), QStringLiteral("X") });
}

void THASAR::ReporteZ()
{
    Comando({ QStringLiteral("9"), QStringLiteral("Z") });
}

void THASAR::ReporteZIndividualPorNumero(int numero)
{
    Comando({ QStringLiteral("n"), QString::number(numero) });
}

void THASAR::ReporteZPorNumeros(int desde, int hasta, bool reporteGlobal)
{
    Comando({ QStringLiteral("N"), QString::number(desde), QString::number(hasta),
        si(reporteGlobal, "G", "I") });
}

void THASAR::ReporteZPorFechas(TDateTime desde, TDateTime hasta, bool reporteGlobal)
{
    Comando({ QStringLiteral("f"), fechaAAMMDD(desde), fechaAAMMDD(hasta),
        si(reporteGlobal, "G", "I") });
}

void THASAR::CapacidadRestante()
{
    Comando({ QStringLiteral("M") });
}

void THASAR::PedidoDeStatus()
{
    Comando({ QStringLiteral("P") });
}

void THASAR::ConfigurarControlador(int parametro, const QString &valor)
{
    Comando({ QStringLiteral("O"), QString::number(parametro), valor });
}

bool THASAR::ObtenerConfiguracion(TConfiguracionHasar &config)
{
    if (!Comando({ QStringLiteral("o") }))
        return false;
    // Fields 3 to 9 follow the order in which ConfigurarControladorPorBloque sends them, so the
    // two must change together. An amount that cannot be parsed becomes a default TImporte, and a
    // switch is on only for exactly "S". If the command fails, config is left untouched.
    config.LimiteConsFinal = TImporte::Parse(Respuesta(3)).value_or(TImporte());
    config.LimiteTiqueFactura = TImporte::Parse(Respuesta(4)).value_or(TImporte());
    config.PorcentajeIVANoIns = TImporte::Parse(Respuesta(5)).value_or(TImporte());
    config.NumeroCopias = Respuesta(6).toInt();
    config.ImpresionCambio = Respuesta(7) == QLatin1String("S");
    config.ImpresionLeyendasOpcionales = Respuesta(8) == QLatin1String("S");
    config.CortePapel = Respuesta(9).toInt();
    return true;
}

void THASAR::ConfigurarControladorPorBloque(const TConfiguracionHasar &c)
{
    Comando({ QStringLiteral("B"), c.LimiteConsFinal.toString(), c.LimiteTiqueFactura.toString(),
        c.PorcentajeIVANoIns.toString(), QString::number(c.NumeroCopias),
        si(c.ImpresionCambio, "S", "N"), si(c.ImpresionLeyendasOpcionales, "S", "N"),
        QString::number(c.CortePapel) });
}

// ---- Epson host control -----------------------------------------------------------------------

TEpsonFPHostControl::TEpsonFPHostControl()
    : TControlFiscal(CodecEpson())
{ }

void TEpsonFPHostControl::OpenPort()
{
    // CommPort counts from 0 and AbrirPuerto from 1, so the default 6 opens port 7. An open port
    // is left as it is: a new CommPort or BaudRate needs ClosePort first.
    if (!PuertoAbierto())
        AbrirPuerto(CommPort + 1, BaudRate);
}

void TEpsonFPHostControl::ClosePort()
{
    CerrarPuerto();
}

void TEpsonFPHostControl::Purge()
{
    m_campos.clear();
    PurgarPuerto();
}

void TEpsonFPHostControl::AddDataField(const QString &campo)
{
    m_campos << campo;
}

bool TEpsonFPHostControl::SendCommand()
{
    // The list is emptied before sending, so fields of a failed command never end up at the front
    // of the next one.
    const QStringList campos = std::exchange(m_campos, {});
    m_state = 2;
    const bool ok = Comando(campos);
    m_state = 0;
    return ok;
}

QString TEpsonFPHostControl::GetExtraField(int n) const
{
    return n >= 1 ? Respuesta(n + 2) : QString();
}

// ---- Epson automation object ------------------------------------------------------------------

TEpsonPrinterFiscal::TEpsonPrinterFiscal()
    : TControlFiscal(CodecEpson())
{ }

bool TEpsonPrinterFiscal::Invocar(qint32 dispId, const QStringList &argumentos)
{
    // The port opens on the first call and again after FijarPropiedad has closed it.
    if (!PuertoAbierto() && !AbrirPuerto(m_puerto, m_baudios))
        return false;
    // The identifier itself is the command field, as upper-case hexadecimal: EpsonDisp::FechaHora
    // goes out as "6003001A". The cast to quint32 keeps a negative identifier from being written
    // with a minus sign.
    return Comando(QStringList { QString::number(quint32(dispId), 16).toUpper() } + argumentos);
}

QString TEpsonPrinterFiscal::Propiedad(qint32 dispId) const
{
    if (dispId == EpsonDisp::PropEstadoImpresora)
        return Respuesta(1);
    if (dispId == EpsonDisp::PropEstadoFiscal)
        return Respuesta(2);
    // Undoes PropCampo: 0x68030011 gives 3 and 0x68030001 gives 19. The status properties would
    // give 2 for the printer and 1 for the fiscal word, the reverse of their places in the answer,
    // so they are handled apart above.
    const int n = EpsonDisp::PropBaudios - dispId;
    if (n >= 3 && n <= 19)
        return Respuesta(n);
    if (dispId == EpsonDisp::PropPuerto)
        return QString::number(m_puerto);
    if (dispId == EpsonDisp::PropBaudios)
        return QString::number(m_baudios);
    return {};
}

void TEpsonPrinterFiscal::FijarPropiedad(qint32 dispId, const QString &valor)
{
    if (dispId == EpsonDisp::PropPuerto) {
        m_puerto = valor.toInt();
        // The open link keeps its old settings, so it is closed and the next Invocar opens one
        // with the new value.
        CerrarPuerto();
    } else if (dispId == EpsonDisp::PropBaudios) {
        m_baudios = valor.toInt();
        CerrarPuerto();
    }
}
