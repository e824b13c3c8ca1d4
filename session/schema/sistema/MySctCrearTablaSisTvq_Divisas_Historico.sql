-- Cotizaciones históricas de las divisas, una fila por cotización.
DROP TABLE IF EXISTS Divisas_Historico;
CREATE TABLE Divisas_Historico (
  Codigo CHAR(1),
  Fecha DATE,
  Hora TIME,
  ValorVenta DECIMAL(20,9) NOT NULL DEFAULT 0,
  ValorCompra DECIMAL(20,9) NOT NULL DEFAULT 0,
  KEY Inx1 (Codigo, Fecha, Hora)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
