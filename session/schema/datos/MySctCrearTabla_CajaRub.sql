-- Rubros de caja para retiros y aportes
DROP TABLE IF EXISTS `CajaRub`;
CREATE TABLE `CajaRub` (
  `Id_CajaRub` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Id_Sucursal` TINYINT UNSIGNED DEFAULT NULL,
  `Id_PtoVta` SMALLINT DEFAULT NULL,
  `CODIGO` SMALLINT(4) DEFAULT NULL,
  `NOMBRE` VARCHAR(30) DEFAULT NULL,
  `Divisa` CHAR(1) DEFAULT NULL,
  `ChequearLimite` BOOL NOT NULL DEFAULT 0,
  `Limite` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `Estado` TINYINT UNSIGNED DEFAULT NULL,
  PRIMARY KEY (`Id_CajaRub`),
  KEY `Inx2` (`Id_Entidad`, `Id_Sucursal`, `Estado`),
  KEY `Inx3` (`Id_Entidad`, `Id_Sucursal`, `Estado`, `CODIGO`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
