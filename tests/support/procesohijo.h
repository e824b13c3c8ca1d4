#pragma once
// A workstation of its own for fault tests: this test program started again to run one test
// only, with extra environment variables. The test waits for a mark in the child's output (the
// child has reached the point to break) and then kills it with SIGKILL, so that no destructor,
// rollback or unlock of the child runs: only the server can clean up after it.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>

namespace testsupport {

class ProcesoHijo
{
public:
    // Starts the child running only the tests that the gtest filter names.
    ProcesoHijo(const QString &filtroGtest, const QMap<QString, QString> &entorno);
    // Kills the child when it still runs.
    ~ProcesoHijo();
    ProcesoHijo(const ProcesoHijo &) = delete;
    ProcesoHijo &operator=(const ProcesoHijo &) = delete;

    bool iniciado() const { return m_iniciado; }
    // Waits until the child's standard output holds the mark; false after msMaximo.
    bool esperarMarca(const QByteArray &marca, int msMaximo = 20000);
    // Everything the child wrote so far.
    const QByteArray &salida() const { return m_salida; }
    // SIGKILL, then waits for the child to end.
    void matar();

private:
    QProcess m_proceso;
    QByteArray m_salida;
    bool m_iniciado = false;
};

// Workstations started together, one child per environment, each running the tests the filter
// names. A child prints "LISTO" once set up and waits for the start file (EsperarLargada), whose
// path goes to it in the variable varLargada; the file appears once every child is ready, and
// each child must then end printing "FIN 0". Failures are reported to the running test. Gives
// what each child wrote, in the order of the environments (nothing when not all got ready).
QList<QByteArray> PuestosALaVez(const QString &filtroGtest, const char *varLargada,
    const QList<QMap<QString, QString>> &entornos);
// In the child: prints "LISTO" and waits for the start file named by the variable.
void EsperarLargada(const char *varLargada);

} // namespace testsupport
