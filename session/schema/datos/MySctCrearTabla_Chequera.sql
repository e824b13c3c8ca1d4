-- Chequeras de las cuentas bancarias propias
DROP TABLE IF EXISTS `Chequeras`;
CREATE TABLE `Chequeras` (
  `Id_Chequera` INT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Id_Sucursal` TINYINT DEFAULT NULL,
  `Id_PtoVta` SMALLINT DEFAULT NULL,
  `NroChequera` SMALLINT DEFAULT NULL,
  `FechaCreacion` DATE DEFAULT NULL,
  `FechaVencimiento` DATE DEFAULT NULL,
  `Id_BancoPropio` BIGINT DEFAULT NULL,
  `CodigoBanco` CHAR(10) DEFAULT NULL,
  `Divisa` CHAR(1) DEFAULT 'P',
  `NroChqDesde` BIGINT DEFAULT NULL,
  `NroChqHasta` BIGINT DEFAULT NULL,
  `CantidadChq` BIGINT DEFAULT NULL,
  `Usuario` VARCHAR(20) DEFAULT NULL,
  `Estado` TINYINT DEFAULT 33,
  PRIMARY KEY (`Id_Chequera`),
  KEY `Inx2` (`Id_Entidad`, `Id_Sucursal`, `Estado`),
  KEY `Inx3` (`Id_BancoPropio`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
