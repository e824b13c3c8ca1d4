// The kitchen ticket of a point of sale of class 6: the bytes that reach the serial device (a
// pseudo-terminal here), and the refusals when there is no port to write to.
#include "tests/printing/formularios_prueba.h"
#include "tests/printing/impresion_prueba.h"

#include "printing/comandera.h"
#include "printing/impresioncomprobante.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace impresion {
namespace {

// A pseudo-terminal whose device path the ticket is written to; the test reads the bytes back
// from the other end (keeping the device end open so nothing written is lost).
class Pty
{
public:
    Pty()
    {
        char nombre[256] = {};
        // On failure the path stays empty, which the fixture's SetUp checks before any test runs.
        if (openpty(&m_maestro, &m_esclavo, nombre, nullptr, nullptr) != 0)
            return;
        termios t {};
        tcgetattr(m_esclavo, &t);
        // Raw mode stops the terminal from changing the stream. With the usual output processing a
        // "\n" could arrive as "\r\n", and the byte-for-byte comparison would fail.
        cfmakeraw(&t);
        tcsetattr(m_esclavo, TCSANOW, &t);
        // Adds non-blocking mode to the flags already set, so a read with nothing waiting returns
        // at once instead of hanging the test.
        fcntl(m_maestro, F_SETFL, fcntl(m_maestro, F_GETFL) | O_NONBLOCK);
        m_ruta = QString::fromLocal8Bit(nombre);
    }
    ~Pty()
    {
        if (m_maestro >= 0)
            close(m_maestro);
        if (m_esclavo >= 0)
            close(m_esclavo);
    }
    const QString &ruta() const { return m_ruta; }

    // Gathers chunks until 200 ms pass with no data. The end of the ticket is thus recognised by
    // silence, and reading when nothing was written costs those 200 ms.
    QByteArray leer()
    {
        QByteArray todo;
        char buf[4096];
        pollfd p { m_maestro, POLLIN, 0 };
        while (poll(&p, 1, 200) > 0) {
            const ssize_t n = read(m_maestro, buf, sizeof buf);
            if (n <= 0)
                break;
            todo.append(buf, int(n));
        }
        return todo;
    }

private:
    // -1 marks an end that is not open, which the destructor skips.
    int m_maestro = -1, m_esclavo = -1;
    QString m_ruta;
};

class Comandera : public ImpresionTest
{
protected:
    void SetUp() override
    {
        ImpresionTest::SetUp();
        if (HasFatalFailure())
            return;
        // Without a device path the tests would have nothing to write to, so the fixture stops
        // here.
        ASSERT_FALSE(pty.ruta().isEmpty());
        exec("UPDATE PuntosDeVentas SET Id_PtoVtaClase = 6");
        archivos::escribir(puesto.archivo("forms.ini"),
            ("[Frm7]\r\n" + GetNombreComprobante(6) + "=fac\r\n").toLatin1());
        formularios::guardar(puesto.archivo("fac.frm"), *formularios::nuevo());
        // The number is stored as "123" and the ticket shows it padded to eight digits, 00000123.
        const qint32 id = guardarComprobante(6, QStringLiteral("123"), "Ferretería Núñez");
        // The total 126125 equals the first three lines (125 + 2500 + 123500) and leaves out the
        // fourth, so the ticket must take it from this header. The cash received is below the
        // total, and the change prints as 0,00 rather than negative.
        guardarCalculo(id, 6, QStringLiteral("123"),
            QStringLiteral("TELEFONO, TotalFinal, EfectivoRecibido"),
            QStringLiteral("'0341-555-1234', 126125, 100000"));
        exec(QStringLiteral(
            "INSERT INTO CompDetallesCalc (Id_Comp, NroRenglon, CodigoArticulo, Descripcion, "
            "Cantidad, TotalImpuestoIncluidoFinal) VALUES "
            "(%1, 1, 'TORNILLO7', 'Tornillo hexagonal 1/2 x 2 pulgadas', 10, 12.5), "
            "(%1, 2, 'LL', 'Llave', 2.5, 1000), (%1, 3, 'MAR', 'Martillo', 123.5, 1000), "
            "(%1, 4, 'CLAVO', 'Clavo', 1234567.5, 0.01)")
                 .arg(id));
    }

    // Prints through the general voucher route, not by calling the ticket function, and returns
    // what reached the other end of the pseudo-terminal.
    QByteArray imprimir()
    {
        MsjGuion msj;
        QString pdf;
        ImprimirComprobanteGuardado(ultimo, false, pdf);
        EXPECT_TRUE(msj.pedidos().empty()) << msj.textos().join('|').toStdString();
        return pty.leer();
    }

    Pty pty;
};

// The expected ticket is 40 columns wide, in single-byte characters such as ED for í. Literals are
// split after some hex escapes because a following "a" or "e" would be read as part of the number.
// The fourth item's amount is 1234567.5 x 0.01 = 12345.675, printed as 12.345,68.
QByteArray ticketEsperado()
{
    const QByteArray igual(40, '=');
    QList<QByteArray> l { "           Ferreter\xED"
                          "a Brindle",
        "          Av. Corrientes 1234", "               4321-0000", "",
        "Fecha : 14/12/26 Hora : 10:30", "Nro.  : 00000123", igual,
        " Cli. : Ferreter\xED"
        "a N\xFA\xF1"
        "ez (C77)",
        " Tel. : 0341-555-1234", " Dir. : Belgrano 55", igual,
        "Cod.  Descripcion       Cant.    Importe", igual,
        // code and description cut to their columns; figures as the screen writes them
        // (quantities with the branch's three decimals), never cut: a figure too wide for its
        // column takes a line of its own
        "TORNI Tornillo hexago  10,000     125,00", "LL    Llave             2,500   2.500,00",
        "MAR   Martillo        123,500 123.500,00", "CLAVO Clavo",
        "                 1.234.567,500 12.345,68", igual,
        "                     TOTAL :  126.125,00", igual,
        "                  PAGA CON :  100.000,00", "                    VUELTO :        0,00", "",
        "      *** GRACIAS POR TU COMPRA ***     " };
    // Eight blank lines close every copy, after the thanks line.
    for (int i = 0; i < 8; ++i)
        l << QByteArray();
    QByteArray t;
    for (const QByteArray &x : l)
        t += x + "\r\n";
    return t;
}

TEST_F(Comandera, TwoCopiesArriveByteForByte)
{
    ini(QStringLiteral(
        "[Corvanta]\r\n[Comandera]\r\nCOMPort=3\r\nCantCopias=2\r\nDispositivo=%1\r\n")
            .arg(pty.ruta())
            .toLocal8Bit());
    const QByteArray recibido = imprimir();
    const QByteArray uno = ticketEsperado();
    // The final line break comes once after all the copies, not after each one.
    EXPECT_EQ(recibido, uno + uno + "\r\n");
}

TEST_F(Comandera, CopiesBelowOneGiveOneAndPortMapsToDevice)
{
    // Dispositivo sends the output to the pseudo-terminal even though COMPort names a port.
    ini(QStringLiteral("[Comandera]\r\nCOMPort=1\r\nCantCopias=0\r\nDispositivo=%1\r\n")
            .arg(pty.ruta())
            .toLocal8Bit());
    EXPECT_EQ(imprimir(), ticketEsperado() + "\r\n");
    ini("[Comandera]\r\nCOMPort=3\r\n");
    // COM ports count from 1 and the Linux serial devices from 0, so port 3 is ttyS2.
    EXPECT_EQ(DispositivoPuertoComandera(3), "/dev/ttyS2");
}

TEST_F(Comandera, FinalConsumerWithoutNameOrCode)
{
    exec(QStringLiteral("UPDATE ComprobantesCalc SET EmpresaNombre = '', CodEmpresa = '', "
                        "CodCondIVA = 1 WHERE Id_Comp = %1")
             .arg(ultimo.IdComprobante));
    // The ticket text is built here without printing, so the data module and the voucher's
    // calculation must be opened first, in this order.
    CrearDtModComprobantesImpGral();
    ASSERT_TRUE(AbrirCalculoComprobante(ultimo.IdComprobante, 0));
    const QString ticket = ArmarTicketComandera();
    EXPECT_TRUE(ticket.contains(QStringLiteral("\r\n Cli. : Consumidor Final\r\n")))
        << ticket.toStdString();
    // A client normally prints as name and code in brackets, like "(C77)"; an empty code must not
    // leave the brackets behind.
    EXPECT_FALSE(ticket.contains(QStringLiteral("()")));
}

TEST_F(Comandera, NoPortOrDeviceIsRefused)
{
    // A missing port and port 0 give the same message. In the third case the message names the
    // configured device, not the one COMPort=2 would map to.
    const struct
    {
        const char *ini, *mensaje;
    } casos[] = {
        { "[Corvanta]\r\n", "No está configurado el puerto de la comandera" },
        { "[Comandera]\r\nCOMPort=0\r\n", "No está configurado el puerto de la comandera" },
        { "[Comandera]\r\nCOMPort=2\r\nDispositivo=/nonexistent/ttyX\r\n",
            "No se pudo abrir el puerto de la comandera \"/nonexistent/ttyX\"" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ini);
        ini(c.ini);
        MsjGuion msj;
        CrearDtModComprobantesImpGral();
        ASSERT_TRUE(AbrirCalculoComprobante(ultimo.IdComprobante, 0));
        // Called directly so that the return value can be checked along with the message.
        EXPECT_FALSE(ImprimirTicketComandera());
        ASSERT_EQ(msj.pedidos().size(), 1u);
        // Compares just the start of the message, leaving room for details after it.
        EXPECT_TRUE(msj.ultimo().texto.startsWith(QString::fromUtf8(c.mensaje)))
            << msj.ultimo().texto.toStdString();
        EXPECT_TRUE(pty.leer().isEmpty());
    }
}

} // namespace
} // namespace impresion
