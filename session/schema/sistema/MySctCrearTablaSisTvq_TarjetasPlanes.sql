-- Planes de cuotas de cada tarjeta.
DROP TABLE IF EXISTS TarjetasPlanes;
CREATE TABLE TarjetasPlanes (
  Id_TarjetaPlan BIGINT NOT NULL AUTO_INCREMENT,
  Id_Entidad BIGINT,
  Id_Sucursal SMALLINT,
  Id_Tarjeta BIGINT,
  FechaAlta DATETIME,
  NroPlan SMALLINT,
  Cuotas SMALLINT,
  PorcInteres DECIMAL(20,9) NOT NULL DEFAULT 0,
  Id_Usuario SMALLINT,
  Estado TINYINT UNSIGNED NOT NULL DEFAULT 20,
  PRIMARY KEY (Id_TarjetaPlan),
  KEY Inx2 (Id_Tarjeta, Estado)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
