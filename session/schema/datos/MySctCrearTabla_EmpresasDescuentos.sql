-- Porcentajes de descuentos por tipo de una empresa, con su historia
DROP TABLE IF EXISTS `Empresas_Descuentos`;
CREATE TABLE `Empresas_Descuentos` (
  `Id_EmpDescuento` BIGINT(20) NOT NULL AUTO_INCREMENT,
  `Id_Empresa` BIGINT(20) DEFAULT NULL,
  `CodigoEmpresa` CHAR(10) DEFAULT NULL,
  `Codigo` VARCHAR(1) DEFAULT NULL,
  `Porcentaje` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `Fecha` DATETIME DEFAULT NULL,
  `Usuario` VARCHAR(20) DEFAULT NULL,
  `Activo` BOOL DEFAULT TRUE,
  PRIMARY KEY (`Id_EmpDescuento`),
  KEY `Inx2` (`Id_Empresa`),
  KEY `Inx3` (`Fecha`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
