-- Relaciones entre empresas
DROP TABLE IF EXISTS `Empresas_Relaciones`;
CREATE TABLE `Empresas_Relaciones` (
  `Id_EmpRelacion` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_EmpMaestro` BIGINT DEFAULT NULL,
  `Id_EmpDetalle` BIGINT DEFAULT NULL,
  `FechaUpd` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_EmpRelacion`),
  KEY `Inx2` (`Id_EmpMaestro`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
